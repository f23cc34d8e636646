#include "startup.h"

#include "identity.h"

#include "toolkit/fonts.h"
#include "toolkit/language.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>
#include <string_view>

namespace shell {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcFonts, "psytest.fonts")

// What the program is, for --help and the manual page made from it.
constexpr QStringView Summary
    = u"十個輕鬆有趣的心理測驗：從選單挑一個測驗、回答問題，看看答案透露了你的哪些個性。";

// Only these are answered on the command line; anything else is the
// window system's (-platform, -style...) or starts the program as it is.
bool asksForInformation(int argc, char *argv[])
{
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        for (std::string_view option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (argument == option)
                return true;
        }
    }
    return false;
}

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
    if (!asksForInformation(argc, argv))
        return std::nullopt;
    // No window system is needed to say this, only Qt's texts in Chinese.
    const QCoreApplication core(argc, argv);
    setIdentity();
    tk::installLanguage();
    QCommandLineParser parser;
    parser.setApplicationDescription(Summary.toString());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(QCoreApplication::arguments())) {
        const QString error = ApplicationName.toString() + u": "_s + parser.errorText();
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    if (parser.isSet(version))
        out << ApplicationName.toString() << u' ' << ApplicationVersion.toString() << Qt::endl;
    else
        out << parser.helpText();
    return 0;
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

} // namespace shell
