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
// Through openat2 where the kernel has it (Linux 5.6), else one component
// at a time (`open_folder_by_components`).
int open_folder_without_links(const std::string& path);

// The same, one component at a time, each opened without following a
// link: the way for a kernel without openat2, or where a sandbox refuses
// it.
int open_folder_by_components(const std::string& path);

// Whether `open_folder_without_links` goes by components even where the
// kernel has openat2 (false at start), so that the way an older kernel
// takes can be tried on this one.
void open_folders_by_components(bool always);

}  // namespace kronabel
