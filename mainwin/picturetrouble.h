// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace solnea {

// Why the picture at path could not be shown, as far as the file tells, and what to do next: two
// lines in Japanese for the message that names the failure.
QString pictureTrouble(const QString &path);

} // namespace solnea
