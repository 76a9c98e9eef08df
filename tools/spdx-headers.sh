#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line first in every C++ source and header, CMake list and shell script
# of the repository (after a #! line); files that have one already are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
id='SPDX-License-Identifier: GPL-3.0-or-later'
git ls-files -z -- '*.h' '*.cpp' '*.sh' '*CMakeLists.txt' | while IFS= read -r -d '' file; do
    grep -q 'SPDX-License-Identifier:' "$file" && continue
    case $file in
    *.h | *.cpp) line="// $id" ;;
    *) line="# $id" ;;
    esac
    if head -n 1 "$file" | grep -q '^#!'; then
        sed -i "1a $line" "$file"
    else
        sed -i "1i $line" "$file"
    fi
done
