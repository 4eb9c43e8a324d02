# The options a --help text prints and the options a manual page documents, one a line, sorted.
# shellcheck shell=bash

# Help text on stdin. An option line begins with blanks and a dash; its names stand before the
# first run of two or more blanks, separated by commas, each name perhaps followed by a value
# ("-o, --output <FILE>", "--size=N").
help_options() {
    awk '/^[ \t]+-/ {
        sub(/^[ \t]+/, "")
        split($0, column, /[ \t][ \t]+/)
        n = split(column[1], names, /,[ \t]*/)
        for (i = 1; i <= n; i++) {
            split(names[i], word, /[ \t=<\[]/)
            print word[1]
        }
    }' | LC_ALL=C sort -u
}

# A man(7) page: the tag lines (the line after .TP) of its OPTIONS section, with the font
# changes, quotes and escaped dashes taken out; every word that begins with a dash.
man_options() {
    awk '/^\.SH/ { options = ($2 ~ /OPTIONS/); tag = 0; next }
        options && tag {
            line = $0
            sub(/^\.[A-Z]+[ \t]*/, "", line)
            gsub(/\\f[BIRP]/, "", line)
            gsub(/\\-/, "-", line)
            gsub(/"/, "", line)
            n = split(line, word, /[ \t,=]+/)
            for (i = 1; i <= n; i++)
                if (word[i] ~ /^-/) print word[i]
            tag = 0
            next
        }
        options && /^\.TP/ { tag = 1 }' "$1" | LC_ALL=C sort -u
}

# Compares the two lists; prints what only one side has and fails when either is not empty.
compare_options() {
    local help_list=$1 man_list=$2 page=$3 status=0 only
    [ -s "$help_list" ] || { echo "FAIL: the --help text lists no option" >&2; return 1; }
    only=$(LC_ALL=C comm -23 "$help_list" "$man_list")
    [ -z "$only" ] || { echo "FAIL: --help prints options that $page does not document: $(tr "\n" " " <<<"$only")" >&2; status=1; }
    only=$(LC_ALL=C comm -13 "$help_list" "$man_list")
    [ -z "$only" ] || { echo "FAIL: $page documents options that --help does not print: $(tr "\n" " " <<<"$only")" >&2; status=1; }
    return "$status"
}
