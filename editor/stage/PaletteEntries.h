// The entries of one of the six palettes (common or stage palette x blocks, characters or
// items) as the palette windows edit them, without a window: picking an entry for the pen, the
// copy buffer, paste, insertion, deletion and the entry count. The lists are those of
// g_CommonPalette and g_Stage; the selection, the pen pattern and the copy buffer belong to the
// stage document (g_StageDocument) and are one for all six palettes.
#pragma once

enum PaletteKind { kCommonPalette = 0, kStagePalette = 1 };

class cPaletteEntries {
 public:
  cPaletteEntries(int paletteKind, int recordKind) : m_nPaletteKind(paletteKind), m_nRecordKind(recordKind) {}

  // Size of the bound list (0 for a record kind outside 0..2).
  int EntryCount() const;
  // Rows of 8 entries the list takes; an empty list counts one row.
  static int Rows(int count) { return (count - 1) / 8 + 1; }
  // The selected entry to the pen (1 x 1, with the project's default inheritance for records
  // placed from this palette); an index past the list selects entry 0 and copies it as it is.
  // Nothing while nothing is selected (-1). The caller sets the selection.
  void PickEntry() const;
  // The selection becomes entry i of this palette and the pen takes it; nothing when i is not
  // an entry.
  void Select(int i) const;

  void CopyToBuffer(int i) const;
  // Entry i (the last one when i is past the end) becomes the buffer; its inheritance source is
  // corrected: cleared in the common palette, cleared in the stage palette when it named the
  // stage palette.
  void PasteEntry(int i) const;
  // The project's default record before entry i (appended past the end); a stage palette entry
  // takes the project's inheritance for new stage entries. The copy source moves with it.
  void InsertNewEntry(int i) const;
  // A new entry at i that is the buffer; a cut entry is then deleted from its palette (this one
  // or its twin of the other palette kind) and the buffer emptied.
  void InsertCopied(int i) const;
  // Entry i erased (nothing past the end); the copy source and the selection follow.
  void DeleteEntry(int i) const;
  // The list resized to count + 1 entries (new ones the project's default record), with the
  // inheritance and changed flags that follow, the selection reset and the pen re-picked.
  void SetEntryCount(int count) const;
  // The steps after an entry operation that a window does not do: the stage's inheritance of
  // the record kind applied again, the stage and the common palette validated, then with
  // `pick` the pen re-picked.
  void Finish(bool pick) const;

  int m_nPaletteKind;
  int m_nRecordKind;

 private:
  bool SamePalette(int kind) const { return kind == m_nPaletteKind; }
};
