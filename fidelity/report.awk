# The tables of fidelity/run from results.tsv (tab-separated, one line a file after the header):
# the rate per feature in `summary`, the failing files per feature in `failing`.
# Columns: 1 source, 2 name, 3 feature, 4 rovavu's status, 5-6 rsvg-convert against Inkscape,
# 7-8 rovavu against rsvg-convert, 9-10 rovavu against Inkscape, 11-12 rsvg-convert against the
# reference image; each pair a verdict (match, differ, none) and the share of differing pixels.
function pct(n, d) { return d ? sprintf("%5.1f %%", 100 * n / d) : "    -  " }
function row(label, f) {
    printf "%-11s %6d %7d %8d %8s %10s %7d\n", label, files[f], agreed[f], matched[f],
        pct(matched[f], agreed[f]), pct(refmatch[f], refs[f]), nopng[f] > summary
}
function count(f, ours) {
    files[f]++
    if ($4 != "ok") nopng[f]++
    if ($11 != "none") { refs[f]++; if ($11 == "match") refmatch[f]++ }
    if ($5 != "match") return
    agreed[f]++
    if (ours) matched[f]++
}
# The share of rovavu's closer comparison, or its status when it drew nothing.
function closest() {
    if ($7 == "none") return $4
    share = $10 == "-" || $8 + 0 <= $10 + 0 ? $8 : $10
    return sprintf("%6.2f %%", 100 * share)
}
BEGIN { n = split(core, list, " "); for (i = 1; i <= n; i++) iscore[list[i]] = 1 }
NR == 1 { next }
{
    f = $3
    seen[f] = 1
    ours = $7 == "match" || $9 == "match"
    count(f, ours)
    count("all", ours)
    if (f in iscore) count("core", ours)
    if ($5 == "match" && !ours) fails[f] = fails[f] sprintf("  %-60s %s\n", $1 "/" $2, closest())
    # Files the peers draw differently are not counted; rovavu against rsvg-convert still helps.
    if ($5 == "differ" && $7 != "match")
        uncounted = uncounted sprintf("  %-60s %s\n", $1 "/" $2, $7 == "none" ? $4 : sprintf("%6.2f %%", 100 * $8))
}
END {
    printf "%-11s %6s %7s %8s %8s %10s %7s\n", "feature", "files", "agreed", "matched", "rate",
        "rsvg~ref", "no-png" > summary
    m = 0
    for (f in seen) names[++m] = f
    # Insertion sort: awk has no portable sort.
    for (i = 2; i <= m; i++) {
        v = names[i]
        for (j = i - 1; j > 0 && names[j] > v; j--) names[j + 1] = names[j]
        names[j + 1] = v
    }
    for (i = 1; i <= m; i++) row(names[i], names[i])
    row("core", "core")
    row("all", "all")
    printf "" > failing
    for (i = 1; i <= m; i++) {
        f = names[i]
        if (!(f in fails)) continue
        printf "%s: %d of %d failing (pictures in %s)\n%s\n", f, agreed[f] - matched[f],
            agreed[f], side, fails[f] > failing
    }
    if (uncounted != "")
        printf "not counted (rsvg-convert and Inkscape differ), rovavu unlike rsvg-convert:\n%s", uncounted > failing
    core_agreed = agreed["core"] + 0
    core_rate = core_agreed > 0 ? int(1000 * matched["core"] / core_agreed) : 0
    printf "%d\n", core_rate > (summary ".core")
}
