# Installs the Debian packages the project needs that are not installed yet. Sourced by ./test and
# ./run; asks apt only when something is missing, so a second run installs nothing.

# Building, testing and running Tavorin. fonts-liberation2 stands in for "Times New Roman" with
# the same metrics; the X tools run the end-to-end tests under Xvfb; poppler-utils reads PDFs;
# dbus, at-spi2-core and python3-pyatspi let a test find controls as a screen reader does; the
# package test makes a Debian package (dpkg-dev, file) and validates it offline. zlib writes the
# pictures' PNG files quickly; libqrencode draws the QR code of the served page.
TAVORIN_BUILD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev fonts-liberation2 libfontconfig-dev zlib1g-dev libpng-dev
    libqrencode-dev
)
# The web edition: the engine compiled to WebAssembly by Debian's emscripten, which runs on node;
# its page is tested in Debian's Chromium.
TAVORIN_WEB_PACKAGES=(emscripten nodejs)
TAVORIN_TEST_PACKAGES=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-apps x11-utils imagemagick openbox poppler-utils
    dbus at-spi2-core python3-pyatspi
    dpkg-dev file desktop-file-utils appstream man-db curl
    cups printer-driver-cups-pdf
    clang libclang-rt-14-dev clang-format valgrind
    chromium zbar-tools locales
)

# Builds the web page into build/wasm/site. Debian's emscripten finds its JavaScript parser among
# Debian's node modules, which a node from elsewhere does not search by itself.
build_web_page() {
    NODE_PATH=/usr/share/nodejs cmake --preset wasm >/dev/null
    NODE_PATH=/usr/share/nodejs cmake --build --preset wasm
}

ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Tavorin needs these Debian packages; run this as root: ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" </dev/null
}
