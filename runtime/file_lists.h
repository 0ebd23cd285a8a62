// The drive, directory and file lists: a drop-down list of the drives, a list of a folder's
// ancestors and subfolders, and a list of the plain files of a folder that match a pattern.
// Each lives under its kind's class; the drive list is a combo box, the others list boxes.
#pragma once

#include "runtime/combo_box.h"
#include "runtime/list_box.h"

#include <functional>
#include <string>
#include <vector>

namespace runtime {

class DriveListBox : public ComboBox {
public:
    DriveListBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"DriveListBox"; }

    // The chosen drive as listed ("c: [label]"); the drive of the current folder at first.
    std::wstring Drive() const { return List(ListIndex()); }
    // Chooses the drive whose entry starts with the letter `drive` begins with; raises Change.
    void SetDrive(const std::wstring& drive);

    std::function<void()> OnChange;

    // Adds "Drive".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedCommand(WORD code) override;

protected:
    bool TakesDoubleClicks() const override { return false; }
};

// What the directory and file lists share: the folder they show, a full path; the current
// folder at first.
class FolderListBox : public ListBox {
public:
    const std::wstring& Path() const noexcept { return path_; }
    // Shows another folder; a folder that does not exist is refused.
    bool SetPath(std::wstring path);

    // Adds "Path".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    FolderListBox(Container& parent, std::wstring name, ControlKind kind);
    // Lists the folder shown; `moved` when SetPath showed another folder than before.
    virtual void ShowFolder(bool moved) = 0;

private:
    std::wstring path_;
};

class DirListBox : public FolderListBox {
public:
    DirListBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"DirListBox"; }

    // The full path of entry `index` from 0.
    std::wstring EntryPath(std::int32_t index) const;

    // Raised when another folder is shown.
    std::function<void()> OnChange;

    bool OnReflectedCommand(WORD code) override;

protected:
    void ShowFolder(bool moved) override;

private:
    std::vector<std::wstring> paths_; // the full path of every entry
};

class FileListBox : public FolderListBox {
public:
    FileListBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"FileListBox"; }

    const std::wstring& Pattern() const noexcept { return pattern_; }
    void SetPattern(std::wstring pattern);
    // The chosen file's name; empty when none is chosen.
    std::wstring FileName() const { return List(ListIndex()); }

    // Adds "Pattern", "FileName" (read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void ShowFolder(bool moved) override;

private:
    std::wstring pattern_ = L"*.*";
};

} // namespace runtime
