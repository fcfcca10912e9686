/*
 * Takes a file's identity from one stat call and compares identities by device and inode, so a
 * different file at the same path is told apart.
 */
#include "store/savelines.h"

#include <sys/stat.h>

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    // Any failed stat, not only a missing file, leaves an identity with Exists false and every
    // field zero.
    if (::stat(path.c_str(), &st) != 0) return id;
    id.Exists = true;
    id.Device = static_cast<uint64_t>(st.st_dev);
    id.Inode = static_cast<uint64_t>(st.st_ino);
    id.Size = static_cast<uint64_t>(st.st_size);
    return id;
}

bool SameInode(const FileIdentity& a, const FileIdentity& b) {
    if (a.Exists != b.Exists) return false;
    // Size is ignored, so a file that grew since is still the same one; two absent files also
    // count as the same.
    return !a.Exists || (a.Device == b.Device && a.Inode == b.Inode);
}
