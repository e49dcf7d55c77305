# The table of tests/support/expected_catalogue.txt for test scripts, which
# source this file: catalogueValue KEY prints the first value of KEY,
# catalogueValues KEY every value, one a line, each with its escapes as
# written (\t for a tab); catalogueListing prints what ufhost list shows
# after its first line.
expectedCatalogue=$(dirname "${BASH_SOURCE[0]}")/expected_catalogue.txt
catalogueValues() {
    awk -F '\t' -v key="$1" '!/^#/ && $1 == key { sub(/^[^\t]*\t/, ""); print }' "$expectedCatalogue"
}
catalogueValue() { catalogueValues "$1" | head -n 1; }
# (with ", file VERSION" after the interface version when $1 is "file")
catalogueListing() {
    awk -F '\t' -v withFile="${1:-}" '
        /^#/ || NF == 0 { next }
        { key = $1; sub(/^[^\t]*\t/, ""); value = $0 }
        key == "file-version" { file = value }
        key == "interface-version-shown" {
            printf "version: %s%s\n", value, withFile == "file" ? ", file " file : ""
        }
        key == "function" { printf "\n%s\n", value }
        key == "definition" { printf "  definition: \"%s\"\n", value }
        key == "template" { printf "  template:   \"%s\"\n", value }
        key == "example" { printf "  example:    \"%s\"\n", value }
    ' "$expectedCatalogue"
}
