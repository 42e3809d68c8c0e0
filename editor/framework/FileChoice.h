// "参照" beside a path box: the open-file dialog of the box's kind of file, and the chosen file,
// relative to the project folder, shown in the box. The box then holds a path as if typed: the
// window stores it the way it stores a typed path (at once into its current record, or with
// the rest of its controls at OK), so that Cancel drops it as it drops any other edit.
#pragma once

#include <windows.h>

class cControl;

// The open-file dialog of one kind of file.
struct cFileChoice {
  const char* folder;     // the dialog's first folder, relative to the project folder
  const char* title;
  const char* filter;     // pairs of display text and pattern, each ended by '\0', one more at the end
  const char* extension;  // the default extension (null: none)
};

// 1 when the box shows a chosen file; 0 when the dialog was cancelled or the file has no path
// relative to the project folder (one on another drive): the box stays as it was.
int ChooseFileIntoBox(HWND owner, const cFileChoice& choice, cControl& box);
