// Drive, directory and file lists.
#include "runtime/file_lists.h"

#include "runtime/files.h"
#include "runtime/text.h"

#include <cwctype>

namespace runtime {

namespace {

// Asks with an empty buffer first, which answers the needed length including the terminating null;
// the second call answers the characters copied without it, so the resize drops the null. If the
// first call fails, both lengths are 0 and the result is empty.
std::wstring CurrentFolder() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring path(length, L'\0');
    path.resize(GetCurrentDirectoryW(length, path.data()));
    return path;
}

// A full path without a trailing separator, except for a drive's root ("c:\").
std::wstring FullFolder(const std::wstring& path) {
    // The same two-call sizing as CurrentFolder; a path that cannot be resolved gives an empty
    // result, which SetPath refuses.
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return {};
    }
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    // The loop stops at three characters, so "c:\temp\" becomes "c:\temp" but "c:\" keeps its
    // separator.
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    return full;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing path gives INVALID_FILE_ATTRIBUTES, whose bits include FILE_ATTRIBUTE_DIRECTORY,
    // so it must be checked first or every missing path would count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    // A root such as "c:\" already ends in a separator, so "c:\" and "temp" give "c:\temp", not
    // "c:\\temp".
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

// "c: [label]" for a drive with a volume label, "c:" otherwise. Only fixed drives are asked for
// their label: asking a removable drive may wait for the medium.
std::wstring DriveEntry(const wchar_t* root) {
    std::wstring entry{static_cast<wchar_t>(std::towlower(root[0])), L':'};
    const UINT type = GetDriveTypeW(root);
    wchar_t label[MAX_PATH + 1] = {};
    if ((type == DRIVE_FIXED || type == DRIVE_RAMDISK) &&
        GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
        label[0]) {
        entry += L" [";
        entry += label;
        entry += L']';
    }
    return entry;
}

} // namespace

namespace {
constexpr PropertyRow kDriveRows[] = {
    Rows<DriveListBox>::String<&DriveListBox::Drive, &DriveListBox::SetDrive>(L"Drive"),
};
constexpr PropertyRow kFolderRows[] = {
    Rows<FolderListBox>::String<&FolderListBox::Path, &FolderListBox::SetPath>(L"Path"),
};
// "FileName" has no setter, which leaves it read only.
constexpr PropertyRow kFileRows[] = {
    Rows<FileListBox>::String<&FileListBox::Pattern, &FileListBox::SetPattern>(L"Pattern"),
    Rows<FileListBox>::String<&FileListBox::FileName>(L"FileName"),
};
} // namespace

// --- Drive list ------------------------------------------------------------------------------

DriveListBox::DriveListBox(Container& parent, std::wstring name)
    : ComboBox(parent, std::move(name), ControlKind::DriveListBox) {
    Style = 2;
    std::vector<std::wstring> drives;
    // Each root takes four characters ("c:\" and its terminator), and the list ends with one more
    // null.
    wchar_t roots[27 * 4 + 1] = {};
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(roots) - 1), roots);
    // The roots are packed one after another, each ending in a null; the walk steps past each
    // one's null and stops at the returned length or at an empty string.
    for (const wchar_t* root = roots; root < roots + length && *root; root += lstrlenW(root) + 1) {
        drives.push_back(DriveEntry(root));
    }
    Items().Assign(nullptr, std::move(drives));
    const std::wstring current = CurrentFolder();
    if (!current.empty()) {
        // Only the first character of "c:" matters to SetDrive.
        SetDrive(current.substr(0, 2));
    }
}

void DriveListBox::SetDrive(const std::wstring& drive) {
    if (drive.empty()) {
        return;
    }
    // Entries begin with a lowercase letter (see DriveEntry), so the letter is lowered before
    // matching; a letter that no listed drive has leaves the choice unchanged.
    const wchar_t letter = static_cast<wchar_t>(std::towlower(drive[0]));
    for (std::int32_t i = 0; i < ListCount(); ++i) {
        if (List(i)[0] == letter) {
            // Change is raised only when Choose answers true.
            if (Items().Choose(hWnd(), i)) {
                Raise(hWnd(), OnChange);
            }
            return;
        }
    }
}

bool DriveListBox::OnReflectedCommand(WORD code) {
    // Returning false leaves every other notification to whoever handles reflected commands after
    // this method.
    if (code != CBN_SELCHANGE) {
        return false;
    }
    if (Items().TakeFromWindow(hWnd())) {
        Raise(hWnd(), OnChange);
    }
    return true;
}

// The table adds kDriveRows in front of the combo box's rows.
constinit const PropertyTable DriveListBox::kProperties{kDriveRows, &ComboBox::kProperties};

// --- Folder lists ----------------------------------------------------------------------------

FolderListBox::FolderListBox(Container& parent, std::wstring name, ControlKind kind)
    : ListBox(parent, std::move(name), kind), path_(FullFolder(CurrentFolder())) {}

// A refused path returns false and leaves the shown folder and its list as they were.
bool FolderListBox::SetPath(std::wstring path) {
    std::wstring full = FullFolder(path);
    if (full.empty() || !IsFolder(full)) {
        return false;
    }
    // Setting the folder already shown relists it but raises no Change.
    const bool moved = !SameName(full, path_);
    path_ = std::move(full);
    ShowFolder(moved);
    return true;
}

constinit const PropertyTable FolderListBox::kProperties{kFolderRows, &ListBox::kProperties};

// --- Directory list --------------------------------------------------------------------------

DirListBox::DirListBox(Container& parent, std::wstring name)
    : FolderListBox(parent, std::move(name), ControlKind::DirListBox) {
    // ShowFolder is pure virtual in FolderListBox, so the first listing is done here, once the
    // derived object exists.
    ShowFolder(false);
}

// Out of range, including LB_ERR (-1) when nothing is chosen, gives an empty string.
std::wstring DirListBox::EntryPath(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(paths_.size())
               ? paths_[static_cast<size_t>(index)]
               : std::wstring();
}

// The entries: the root, each folder down to the shown one (indented by depth), then the shown
// folder's subfolders one level deeper. The shown folder is the chosen entry.
void DirListBox::ShowFolder(bool moved) {
    const std::wstring& path = Path();
    std::vector<std::wstring> entries;
    paths_.clear();
    const std::wstring root = path.substr(0, std::min<std::size_t>(3, path.size()));
    entries.push_back(root);
    paths_.push_back(root);
    std::wstring indent = L"  ";
    // For "c:\a\b" this adds "  a" (path "c:\a") and "    b" (path "c:\a\b"); entries and paths_
    // grow together, so an entry's index is also its index in paths_.
    for (std::size_t start = root.size(); start < path.size();) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) {
            end = path.size();
        }
        entries.push_back(indent + path.substr(start, end - start));
        paths_.push_back(path.substr(0, end));
        indent += L"  ";
        start = end + 1;
    }
    // The shown folder is the last entry added so far: 2 for "c:\a\b", 0 for the root alone.
    const auto current = static_cast<std::int32_t>(entries.size()) - 1;
    for (const std::wstring& folder : FolderEntries(path, L"*", Search::Folders)) {
        entries.push_back(indent + folder);
        paths_.push_back(Joined(path, folder));
    }
    Items().Assign(hWnd(), std::move(entries));
    Items().Choose(hWnd(), current);
    if (moved) {
        Raise(hWnd(), OnChange);
    }
}

bool DirListBox::OnReflectedCommand(WORD code) {
    if (code == LBN_DBLCLK) {
        // Opening an entry shows that folder.
        const auto index = static_cast<std::int32_t>(SendMessageW(hWnd(), LB_GETCURSEL, 0, 0));
        SetPath(EntryPath(index));
        return true;
    }
    return ListBox::OnReflectedCommand(code);
}

// --- File list -------------------------------------------------------------------------------

FileListBox::FileListBox(Container& parent, std::wstring name)
    : FolderListBox(parent, std::move(name), ControlKind::FileListBox) {
    ShowFolder(false);
}

void FileListBox::SetPattern(std::wstring pattern) {
    // An empty pattern falls back to "*.*" rather than matching nothing.
    pattern_ = pattern.empty() ? L"*.*" : std::move(pattern);
    ShowFolder(false);
}

// The file list has no Change event, so `moved` is ignored.
void FileListBox::ShowFolder(bool) {
    Items().Assign(hWnd(), FolderEntries(Path(), pattern_, Search::Files));
}

constinit const PropertyTable FileListBox::kProperties{kFileRows, &FolderListBox::kProperties};

} // namespace runtime
