// SPDX-License-Identifier: MIT
#pragma once

namespace tk {

// Qt's own texts (message box buttons, a text box's context menu) and its
// locale in Traditional Chinese, as the program's own texts are, whatever
// the user's locale; once.
// The C library gets a UTF-8 character set too, as Qt assumes.
void installLanguage();

// Whether the user reads Chinese rather than English where the program may
// choose (its command line, its words on the terminal): the first of
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set says, by starting with
// "zh"; with none set, the system's locale.
bool prefersChinese();

} // namespace tk
