/* Loaded into Wine's processes by no_links.sh: every hard link is refused as a FAT32 or exFAT
 * volume refuses it, so the program takes its path for such volumes. */
#include <errno.h>

int link(const char* from, const char* to) {
    (void)from;
    (void)to;
    errno = EPERM;
    return -1;
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    (void)fromFolder;
    (void)from;
    (void)toFolder;
    (void)to;
    (void)flags;
    errno = EPERM;
    return -1;
}
