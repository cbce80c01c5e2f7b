#!/bin/sh
# Makes the rich-text fixtures of another word processor from the HTML pages beside this script. Needs
# LibreOffice Writer (Debian: libreoffice-writer-nogui); the tests only read the RTF files it makes,
# which are kept in the repository. Run it from anywhere; it rewrites the .rtf files here.
#
# The pictures inside the HTML pages (a 48 x 24 PNG logo and a 40 x 20 JPEG stamp) were drawn once with
# Python's PIL and are embedded as data: addresses, so the pages are all the input there is.
set -e
cd "$(dirname "$0")"
for page in libreoffice_footer.html footer_table.html footer_layout.html; do
    soffice --headless --infilter="HTML (StarWriter)" --convert-to "rtf:Rich Text Format" "$page"
done
