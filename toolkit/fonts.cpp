// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include <cstring>

namespace tk {

QStringList textFontFamilies()
{
    return {
        QStringLiteral("AR PL UMing TW psytest"), // carried by the program
        QStringLiteral("AR PL UMing TW"),         // Debian: fonts-arphic-uming
        QStringLiteral("AR PL UMing HK"),
        QStringLiteral("PMingLiU"), // Windows
        QStringLiteral("MingLiU"),
        QStringLiteral("LiSong Pro"), // macOS
        QStringLiteral("Apple LiSung"),
        QStringLiteral("Noto Serif CJK TC"),
        QStringLiteral("Noto Sans CJK TC"),
    };
}

QString textFacePath()
{
    return QStringLiteral(":/psytest/fonts/uming-psytest.ttf");
}

void preferFreeTypeText(int argc, char *argv[])
{
    static char freeType[] = "windows:fontengine=freetype";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            if (std::strcmp(argv[i + 1], "windows") == 0)
                argv[i + 1] = freeType;
            return; // the argument wins over the environment
        }
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
#ifdef Q_OS_WIN
    const bool windows = chosen.isEmpty() || chosen == "windows";
#else
    const bool windows = chosen == "windows";
#endif
    if (windows)
        qputenv("QT_QPA_PLATFORM", freeType);
}

bool hasTextFont()
{
    // Registered once, before the first font is asked for.
    static const bool registered = [] {
        const int id = QFontDatabase::addApplicationFont(textFacePath());
        return id >= 0
            && QFontDatabase::applicationFontFamilies(id).contains(textFontFamilies().first());
    }();
    return registered;
}

QFont fontFor(const Font &font)
{
    QFont result;
    result.setFamilies(textFontFamilies());
    result.setPixelSize(qRound(font.points * 96.0 / 72.0));
    result.setBold(font.bold);
    result.setUnderline(font.underline);
    // Drawn as on the desktop the layouts were made on, whatever fontconfig
    // says elsewhere: antialiased in grey, hinted vertically only. Scaled to a
    // high-DPI screen, Qt leaves hinting off itself.
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    if (!qApp || qApp->devicePixelRatio() == 1.0)
        result.setHintingPreference(QFont::PreferVerticalHinting);
    return result;
}

} // namespace tk
