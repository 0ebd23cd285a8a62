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

    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;
    bool OnReflectedCommand(WORD code) override;

protected:
    bool TakesDoubleClicks() const override { return false; }
};

class DirListBox : public ListBox {
public:
    DirListBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"DirListBox"; }

    // The folder shown, a full path; the current folder at first.
    const std::wstring& Path() const noexcept { return path_; }
    // Shows another folder and raises Change; a folder that does not exist is refused.
    bool SetPath(std::wstring path);
    // The full path of entry `index` from 0.
    std::wstring EntryPath(std::int32_t index) const;

    std::function<void()> OnChange;

    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;
    bool OnReflectedCommand(WORD code) override;

private:
    void Refill();

    std::wstring path_;
    std::vector<std::wstring> paths_; // the full path of every entry
};

class FileListBox : public ListBox {
public:
    FileListBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"FileListBox"; }

    const std::wstring& Path() const noexcept { return path_; }
    bool SetPath(std::wstring path);
    const std::wstring& Pattern() const noexcept { return pattern_; }
    void SetPattern(std::wstring pattern);
    // The chosen file's name; empty when none is chosen.
    std::wstring FileName() const { return List(ListIndex()); }

    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;

private:
    void Refill();

    std::wstring path_;
    std::wstring pattern_ = L"*.*";
};

} // namespace runtime
