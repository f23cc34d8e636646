// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/form.h"

namespace shell {

// The main menu, form1: one option per test, A to J, the contact labels and
// the button that ends the program.
class MainMenu : public tk::Form
{
    Q_OBJECT
public:
    static constexpr QStringView Name = u"form1";

    explicit MainMenu(tk::Program &program);

    QList<tk::ShownText> shownTexts() const override;

    // The test window that each letter opens, in menu order.
    static QStringList testWindows();
    // What the contact labels hand to the system.
    static QUrl homePageAddress();
    static QUrl emailAddress();

private:
    void bindEvents() override;
    void onLoad() override;
    void openContact(tk::Label *label, const QUrl &address, const QString &failure);
};

} // namespace shell
