// SPDX-License-Identifier: MIT
#include "startup.h"

#include "identity.h"
#include "platform.h"

#include "toolkit/fonts.h"
#include "toolkit/language.h"
#include "toolkit/program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>

namespace shell {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcFonts, "psytest.fonts")

// What the program says on the terminal, in the user's language.
struct Words
{
    // What the program is, for --help and the manual page made from it.
    QStringView summary;
    QStringView unexpectedArgument;
    QStringView seeHelp;
    QStringView unwritten;
};

constexpr Words Chinese {
    .summary = u"十個輕鬆有趣的心理測驗：從選單挑一個測驗、回答問題，看看答案透露了你的哪些個性。",
    .unexpectedArgument = u"非預期的參數「%1」。",
    .seeHelp = u"執行「%1 --help」可查看所有選項。",
    .unwritten = u"無法寫入標準輸出。",
};

constexpr Words English {
    .summary = u"Ten light-hearted psychology tests: pick a test from the menu, answer its "
               u"questions and see what your answers tell of your character.",
    .unexpectedArgument = u"Unexpected argument '%1'.",
    .seeHelp = u"Run '%1 --help' to see every option.",
    .unwritten = u"Could not write to the standard output.",
};

// Qt's own options, which QGuiApplication, QApplication and the platform
// plugins take out of the command line themselves: the program starts with
// them. Their names with a value to follow.
constexpr QStringView QtOptionsWithValue[]
    = {u"platform", u"platformpluginpath", u"platformtheme", u"plugin", u"qwindowgeometry",
        u"qwindowicon", u"qwindowtitle", u"session", u"style", u"stylesheet", u"qmljsdebugger",
        // X11's own names, and the xcb plugin's.
        u"geometry", u"icon", u"title", u"display", u"name", u"visual"};
constexpr QStringView QtOptionsAlone[]
    = {u"reverse", u"testability", u"widgetcount", u"nograb", u"dograb"};

// The program's options, and Qt's, which the help leaves out. Qt's come with
// one dash (-platform) as often as with two: a word after one dash is one
// option.
class CommandLine
{
public:
    explicit CommandLine(QStringView summary = English.summary)
        : help(parser.addHelpOption())
        , version(parser.addVersionOption())
    {
        parser.setApplicationDescription(summary.toString());
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (QStringView name : QtOptionsWithValue)
            addQtOption(QCommandLineOption(name.toString(), QString(), name.toString()));
        for (QStringView name : QtOptionsAlone)
            addQtOption(QCommandLineOption(name.toString()));
    }

    // Whether the arguments ask for nothing but to start.
    bool startsAsItIs(const QStringList &arguments)
    {
        return parser.parse(arguments) && parser.positionalArguments().isEmpty()
            && !parser.isSet(help) && !parser.isSet(u"help-all"_s) && !parser.isSet(version);
    }

    QCommandLineParser parser;
    const QCommandLineOption help;
    const QCommandLineOption version;

    // Whether ARGUMENT, with one dash or two, names one of Qt's options that
    // take a value.
    static bool takesValue(QByteArrayView argument)
    {
        if (!argument.startsWith('-'))
            return false;
        argument = argument.sliced(argument.startsWith("--") ? 2 : 1);
        for (QStringView name : QtOptionsWithValue) {
            if (name == QLatin1StringView(argument))
                return true;
        }
        return false;
    }

private:
    void addQtOption(QCommandLineOption option)
    {
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
};

} // namespace

void setIdentity()
{
    QCoreApplication::setApplicationName(ApplicationName.toString());
    QCoreApplication::setApplicationVersion(ApplicationVersion.toString());
    QCoreApplication::setOrganizationName(OrganisationName.toString());
    QCoreApplication::setOrganizationDomain(OrganisationDomain.toString());
}

std::optional<int> answerCommandLine(int &argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    if (CommandLine().startsAsItIs(arguments))
        return std::nullopt;
    // No window system is needed to say this; Qt's own texts (the parser's)
    // read Chinese where the program's do.
    const QCoreApplication core(argc, argv);
    setIdentity();
    const bool chinese = tk::prefersChinese();
    if (chinese)
        tk::installLanguage();
    const Words &words = chinese ? Chinese : English;
    CommandLine line(words.summary);
    QCommandLineParser &parser = line.parser;
    const bool parsed = parser.parse(QCoreApplication::arguments());
    QTextStream error(stderr);
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        // Qt's parser takes any word that is no option for an argument, and
        // has no text of its own for one that is not wanted.
        const QString refusal = parsed
            ? words.unexpectedArgument.toString().arg(parser.positionalArguments().first())
            : parser.errorText();
        error << ApplicationName << u": "_s << refusal << Qt::endl
              << words.seeHelp.toString().arg(ApplicationName) << Qt::endl;
        return 1;
    }
    {
        QTextStream out(stdout);
        if (parser.isSet(line.version))
            out << ApplicationName.toString() << u' ' << ApplicationVersion.toString() << Qt::endl;
        else
            out << parser.helpText();
        out.flush();
        // A full disk, or a stream closed: whoever reads the answer must not
        // take it for whole.
        if (out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout))
            return 0;
    }
    error << ApplicationName << u": "_s << words.unwritten << Qt::endl;
    return 1;
}

QtArguments::QtArguments(int argc, char *argv[])
{
    bool value = false; // the argument is the value of the one before it
    for (int index = 0; index < argc; ++index) {
        const QByteArray argument(argv[index]);
        const qsizetype equals = argument.indexOf('=');
        if (index > 0 && !value && equals > 0 && CommandLine::takesValue(argument.first(equals))) {
            for (const QByteArray &piece : {argument.first(equals), argument.sliced(equals + 1)}) {
                m_split.push_back(piece);
                m_values.push_back(m_split.back().data());
            }
            continue;
        }
        value = index > 0 && !value && CommandLine::takesValue(argument);
        m_values.push_back(argv[index]);
    }
    m_count = int(m_values.size());
    m_values.push_back(nullptr);
}

void setUpApplication()
{
    setIdentity();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/psytest/icon.png")));
    static bool warned = false;
    if (!warned && !tk::hasTextFont()) {
        warned = true;
        qCWarning(lcFonts,
            "the face the texts are drawn in could not be loaded; texts may not "
            "show");
#ifdef Q_OS_WIN
        // A Windows program has no console to read a warning on.
        QMessageBox::warning(nullptr, QStringLiteral("心理測驗"),
            QStringLiteral("無法載入顯示文字所用的字型，文字可能無法正常顯示。"));
#endif
    }
}

void setUpProgram(tk::Program &program)
{
    program.setKeepsSizes(desktopTilesWindows());
}

} // namespace shell
