#!/usr/bin/env bash
# Makes the RTF fixtures that LibreOffice writes from the documents beside
# them: lo_styled.fodt (a Writer document) and lo_html.html (a web page
# imported into Writer). Needs the Debian package libreoffice-writer; the
# tests do not run this, they read the committed .rtf files.
#
#   tests/rtf/make_fixtures.sh
set -euo pipefail
cd "$(dirname "$0")/fixtures"

# LibreOffice keeps a profile in HOME; a throw-away one leaves the user's alone.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
export HOME="$profile"

soffice --headless --convert-to rtf --outdir . lo_styled.fodt
soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf --outdir . lo_html.html
