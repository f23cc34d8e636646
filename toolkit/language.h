// SPDX-License-Identifier: MIT
#pragma once

namespace tk {

// Qt's own texts (message box buttons, a text box's context menu) and its
// locale in Traditional Chinese, as the program's own texts are, whatever
// the user's locale; once.
// The C library gets a UTF-8 character set too, as Qt assumes.
void installLanguage();

} // namespace tk
