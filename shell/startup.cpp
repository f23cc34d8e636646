#include "startup.h"

#include "toolkit/appearance.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace shell {

void setUpApplication()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/psytest/icon.png")));
    static bool warned = false;
    if (!warned && !tk::hasTextFont()) {
        warned = true;
        std::fputs("psytest: the face the texts are drawn in could not be loaded; "
                   "texts may not show.\n",
            stderr);
    }
}

} // namespace shell
