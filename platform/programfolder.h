// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace solnea {

// The folder of the program's own executable: the first folder shown and where temp.bmp goes.
class ProgramFolder
{
public:
    virtual ~ProgramFolder() = default;
    virtual QString path() const = 0;
};

class ExecutableFolder final : public ProgramFolder
{
public:
    QString path() const override;
};

} // namespace solnea
