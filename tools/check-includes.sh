#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every project include is qualified by its folder from the source root, and a folder includes
# only the folders the README's layering table allows it. Prints each offending line; exit 1.
cd "$(dirname "$0")/.." || exit 2

# folder: the folders its sources may include (itself always)
allowed() {
    case $1 in
    engine) echo "" ;;
    platform) echo "" ;;
    events) echo "engine platform" ;;
    drawing) echo "engine platform" ;;
    print | wallpaper) echo "engine platform events drawing" ;;
    preview) echo "engine platform events drawing print wallpaper" ;;
    mainwin) echo "engine platform events drawing print wallpaper preview" ;;
    heif) echo "" ;;
    *) echo "*" ;; # app, tests, bench and tools may include any folder
    esac
}

fail=0
marks=$(mktemp) || exit 2
for file in $(git ls-files '*.cpp' '*.h'); do
    [ -e "$file" ] || continue # removed in the work tree, not yet committed
    folder=${file%%/*}
    may=$(allowed "$folder")
    lines=$(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file") || continue
    printf '%s\n' "$lines" | while IFS= read -r line; do
        target=$(printf '%s' "$line" | sed 's/.*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/')
        case $target in
        version.h | *.moc | *.inc | moc_*) continue ;; # made by the build
        */*) ;;
        *) echo "$file:${line%%:*}: \"$target\" is not qualified by its folder"; echo x >&3; continue ;;
        esac
        [ -e "$target" ] || { echo "$file:${line%%:*}: \"$target\" is no file of the project"; echo x >&3; continue; }
        top=${target%%/*}
        [ "$top" = "$folder" ] && continue
        [ "$may" = "*" ] && continue
        case " $may " in
        *" $top "*) ;;
        *) echo "$file:${line%%:*}: $folder/ may not include $target"; echo x >&3 ;;
        esac
    done
done 3>"$marks"
[ -s "$marks" ] && fail=1
rm -f "$marks"
exit $fail
