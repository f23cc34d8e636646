// SPDX-License-Identifier: MIT
#include "language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <clocale>
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <langinfo.h>

#include <cstring>
#endif

namespace tk {

namespace {

Q_LOGGING_CATEGORY(lcLanguage, "psytest.language")

} // namespace

void installLanguage()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // X reads window titles through the C library's character set: under
    // "C" the Chinese ones would reach it as Latin-1. Newer Qt does this itself.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
    QLocale::setDefault(
        QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    // Built in, so that it is there on every system, whichever Qt translations it has.
    static QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral(":/psytest/translations/qtbase_zh_TW.qm")))
        QCoreApplication::installTranslator(&qtTexts);
    else
        qCWarning(
            lcLanguage, "Qt's Traditional Chinese texts are missing; Qt's own texts stay English");
}

bool prefersChinese()
{
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value.startsWith("zh");
    }
    return QLocale::system().language() == QLocale::Chinese;
}

} // namespace tk
