# The input files of the fidelity measurement, shared by fidelity/run and fidelity/roundtrip.
# Sourced; reads $reftests (the librsvg test folder), $here (this folder) and $pattern (an
# extended regular expression on "SOURCE/NAME", empty for all). Inkscape's example drawings
# (source `inkscape`, feature `drawings`: real illustrations, several compressed) come with its
# package.

inkscape_examples=${FIDELITY_INKSCAPE_EXAMPLES:-/usr/share/inkscape/examples}
# Open Clip Art's drawings (Debian's openclipart-svg: about 6 800 illustrations made with many
# programs); a fixed sample of them (every 10th name), source `clipart`, feature `clipart`.
openclipart=${FIDELITY_OPENCLIPART:-/usr/share/openclipart/svg}
clipart_every=${FIDELITY_CLIPART_EVERY:-10}

# The feature a file belongs to, from its name: the W3C suite's chapter prefixes, the prefixes
# of our own files (named like the features), and keywords for librsvg's own test files.
feature_of() {
  local source=$1 name=${2#ignore-}
  [[ $source == adwaita ]] && { echo icons; return; }
  [[ $source == inkscape ]] && { echo drawings; return; }
  [[ $source == clipart ]] && { echo clipart; return; }
  case $name in
    shapes-*) echo shapes ;;
    paths-*) echo paths ;;
    painting-stroke-* | strokes-*) echo strokes ;;
    painting-marker* | markers-*) echo markers ;;
    painting-* | render-* | paint-*) echo paint ;;
    pservers-grad* | gradients-*) echo gradients ;;
    pservers-pattern* | patterns-*) echo patterns ;;
    color-* | colours-*) echo colours ;;
    masking-opacity* | opacity-*) echo opacity ;;
    compositing-*) echo compositing ;;
    masking-mask* | masks-*) echo masks ;;
    masking-filter* | filters-* | filter-*) echo filters ;;
    masking-* | clipping-*) echo clipping ;;
    styling-* | styles-*) echo styles ;;
    struct-* | structure-*) echo structure ;;
    coords-viewattr* | viewports-*) echo viewports ;;
    coords-*) echo transforms ;;
    text-* | fonts-*) echo text ;;
    images-*) echo images ;;
    types-*) echo types ;;
    *filter*) echo filters ;;
    *marker*) echo markers ;;
    *gradient*) echo gradients ;;
    *pattern*) echo patterns ;;
    *mask*) echo masks ;;
    *clip*) echo clipping ;;
    *css* | *selector* | *specificity* | *pseudo-class* | *style*) echo styles ;;
    *text* | *font* | *tspan*) echo text ;;
    *stroke* | *linecap* | *dash*) echo strokes ;;
    *) echo misc ;;
  esac
}

# Every input as "SOURCE<TAB>NAME<TAB>FEATURE<TAB>PATH".
list_inputs() {
  local source dir f name
  for entry in "svg1.1:$reftests/svg1.1" "adwaita:$reftests/adwaita" "rsvg:$reftests" \
    "bugs:$reftests/bugs" "ours:$here/../tests/fidelity" "inkscape:$inkscape_examples"; do
    source=${entry%%:*} dir=${entry#*:}
    for f in "$dir"/*.svg "$dir"/*.svgz; do
      [[ -f $f ]] || continue
      # Only Inkscape's examples come compressed.
      [[ $f == *.svgz && $source != inkscape ]] && continue
      name=$(basename "$f"); name=${name%.svgz}; name=${name%.svg}
      [[ -n $pattern && ! "$source/$name" =~ $pattern ]] && continue
      printf '%s\t%s\t%s\t%s\n' "$source" "$name" "$(feature_of "$source" "$name")" \
        "$(cd "$(dirname "$f")" && pwd)/$(basename "$f")"
    done
  done
  list_clipart
}

# Every clipart_every-th of Open Clip Art's drawings, by file name (a name the package has in
# several folders counts once, in the first folder by path).
list_clipart() {
  [[ -d $openclipart ]] || return 0
  find "$openclipart" -name '*.svg' -type f | LC_ALL=C sort |
    awk -F/ '{ name = $NF; sub(/\.svg$/, "", name); if (!(name in seen)) { seen[name] = 1; print name "\t" $0 } }' |
    LC_ALL=C sort | awk -v every="$clipart_every" 'NR % every == 1' |
    while IFS=$'\t' read -r name f; do
      [[ -n $pattern && ! "clipart/$name" =~ $pattern ]] && continue
      printf 'clipart\t%s\tclipart\t%s\n' "$name" "$f"
    done
}
