# Sourced by the volume tests.
# map_wine_drive FOLDER LETTER...: names FOLDER as the first of the drive letters that WINEPREFIX
# does not use yet, and sets `drive` to it ("m:"); the caller removes the link when it is done.
map_wine_drive() {
    local folder=$1 letter
    shift
    for letter in "$@"; do
        if [ ! -e "$WINEPREFIX/dosdevices/$letter:" ]; then
            drive="$letter:"
            ln -s "$folder" "$WINEPREFIX/dosdevices/$drive"
            return 0
        fi
    done
    echo "no free Wine drive letter in $WINEPREFIX" >&2
    return 1
}
