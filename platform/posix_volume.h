#pragma once

#include <string>

namespace kronabel {

// What a folder's file system tells about itself, asked through a
// descriptor of the folder.

// The volume the folder is on, as a text that another card mounted at the
// same place does not share: the serial number of a FAT, exFAT or NTFS
// volume read from its boot sector, the file system id of a kernel file
// system that has one, or a FUSE mount's source. Empty when nothing tells.
std::string volume_of(int dir_fd);

// Whether the file system keeps its inode numbers across a remount
// (ext4, xfs, btrfs, NTFS); FUSE FAT and exFAT number files afresh.
bool keeps_inode_numbers(int dir_fd);

// Whether a rename without replacing is one step there, so that a run
// needs no journal (ext4, xfs, btrfs, tmpfs, f2fs).
bool renames_in_one_step(int dir_fd);

// Whether a folder on it would lose its journal at a reboot or a logout
// (tmpfs, ramfs).
bool forgets_at_reboot(const std::string& path);

// The folder's absolute path with every link resolved, ending with '/'
// (empty when it cannot be told).
std::string real_path_of(int dir_fd);

// Opens the folder at the absolute `path` without following a symbolic
// link in any of its components: a descriptor, or -1 with errno set.
int open_folder_without_links(const std::string& path);

}  // namespace kronabel
