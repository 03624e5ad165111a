#!/usr/bin/env bash
# Starts a private CUPS print system with a queue that writes PDF files into a fresh folder,
# runs the CUPS print test against it, and stops it again. Needs root, as the print system does.
set -euo pipefail
test_binary=$1
queue=TavorinPDF
out=$(mktemp -d)
chmod 777 "$out"
config=/etc/cups/cups-pdf.conf
saved_config=$(mktemp)
cp "$config" "$saved_config"

cupsd_pid=
cleanup() {
    lpadmin -x "$queue" 2>/dev/null || true
    [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
    cp "$saved_config" "$config"
    rm -rf "$out" "$saved_config"
}
trap cleanup EXIT

sed -i "s|^#\?Out .*|Out $out|" "$config"
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    /usr/sbin/cupsd -f &
    cupsd_pid=$!
    timeout 10 sh -c 'until lpstat -r 2>/dev/null | grep -q "is running"; do sleep 0.05; done'
fi
lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
TAVORIN_CUPS_PRINTER=$queue TAVORIN_CUPS_OUT=$out "$test_binary"
