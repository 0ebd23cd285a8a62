# Checks the progress lines of `x -bsp1` read from standard input against the archive's totals:
#   awk -v files=N -v bytes=B -f check_progress.awk
# Prints nothing and exits 0 when they are right, else prints the first fault and exits 1.
# Right means: "<files_done> <files_total> <bytes_done> <bytes_total>" in decimal, the first
# line 0 done, the totals of the archive on every line, counts that never go back, one line
# for each file finished, no more than 8 MiB of output between lines, and all done at the end.
function bad(why) { print "line " NR ": " why ": " $0; failed = 1; exit 1 }
{
    if ($0 !~ /^[0-9]+ [0-9]+ [0-9]+ [0-9]+$/) bad("not four numbers")
    if ($2 != files || $4 != bytes) bad("totals are not " files " " bytes)
    if (NR == 1 && ($1 != 0 || $3 != 0)) bad("the first line is not 0 done")
    if (NR > 1 && ($1 < f || $3 < b)) bad("goes back")
    if (NR > 1 && $1 > f + 1) bad("skips a file")
    if ($3 - b > 8388608) bad("more than 8 MiB since the line before")
    if ($1 > f) finished++
    f = $1; b = $3
}
END {
    if (failed) exit 1
    if (NR == 0) { print "no progress line"; exit 1 }
    if (f != files || b != bytes) { print "the last line is not all done: " f " " b; exit 1 }
    if (finished != files) { print finished " file lines for " files " files"; exit 1 }
}
