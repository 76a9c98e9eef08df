// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/programfolder.h"

namespace solnea {

// Answers with the path given at construction, neither checking that it exists nor creating it.
class FixedFolder final : public ProgramFolder
{
public:
    explicit FixedFolder(QString path)
        : m_path(std::move(path))
    { }
    QString path() const override { return m_path; }

private:
    QString m_path;
};

} // namespace solnea
