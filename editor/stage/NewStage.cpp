#include "editor/stage/NewStage.h"

#include <utility>

#include "editor/framework/ProgressWindow.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "model/InheritSource.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/StageFile.h"

const char* const g_NewStagePaletteLabels[] = {"上記ステージのパレットをそのまま使用", "データなし", "コモンパレットをコピー",
                                               "ステージパレットファイルからコピー", ""};

namespace {

// A copy of a common palette list; entry 0 the record's defaults, every other entry inheriting
// from its common twin as the project options say for new stage palette entries.
template <class T, class Setter>
std::vector<T> InheritingCopy(const std::vector<T>& common, int kind, Setter set) {
  std::vector<T> list = common;
  if (list.empty()) return list;
  list[0] = T();
  const int source = g_PrjOption.DefInheritPalette(InheritNewStageEntry, kind);
  const std::vector<uint8_t>& flags = g_PrjOption.DefInheritCheck(InheritNewStageEntry, kind);
  for (size_t i = 1; i < list.size(); ++i) set(list[i], kind, source, static_cast<int16_t>(i), flags);
  return list;
}

// The undo history of the stage as it is, after a creation that did not happen.
void KeepOpenStage() {
  CloseProgress();
  g_StageDocument.ResizeUndoHistory(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
  if (g_pStageEditorWindow && g_pStageEditorWindow->m_hWnd) {
    g_pStageEditorWindow->UpdateUndoButtons();
    g_pStageEditorWindow->UpdateUndoMenu();
  }
}

}  // namespace

int CreateNewStage(cWindow* parent, cModelessManager* manager, const cWindow* anchor) {
  cStageDocument& doc = g_StageDocument;
  const HWND owner = anchor ? anchor->m_hWnd : nullptr;
  if (doc.m_bStageOpen) {
    // Unsaved edits get the question that lets them be saved; an unchanged stage only the
    // question whether it may go.
    if (doc.m_bStageModified && g_pStageEditorWindow) {
      if (!g_pStageEditorWindow->ConfirmStageSave()) return 0;
    } else if (MesBoxOwner(owner, "現在のステージは破棄されます。\n新規作成しますか？\n", "新規作成の確認", MB_YESNO) !=
               IDYES) {
      return 0;
    }
  }
  const std::string templatePath = g_EditConfig.m_strNewStageTemplate;
  const int choice = g_EditConfig.m_nNewStagePalette;
  const std::string paletteFile = g_EditConfig.m_strNewStagePaletteFile;
  ShowProgress(parent, manager, "ステージを作成しています...", "ステージの新規作成", anchor, 1, 1);

  // The palette file is read before anything changes: one that is missing or cannot be read is
  // refused alike.
  cEdStage palette;
  if (choice == NewStagePaletteFile && !palette.LoadPalette(paletteFile.c_str())) {
    CloseProgress();
    ErrorBoxF("ステージパレットファイル %s が見つかりません！", paletteFile.c_str());
    return 0;
  }

  cStageEditorWindow::ClearUndo();
  if (!templatePath.empty()) {
    std::string newest;
    if (!FindNewestVersionFileStr(newest, templatePath, kStageFileStem)) {
      KeepOpenStage();
      ErrorBoxF("ステージファイル %s が見つかりません！", templatePath.c_str());
      return 0;
    }
    RecoverStageFile(newest.c_str());
    // The stage record takes the file only when it was read whole.
    const StageLoad result = ReadStageOnWorker(g_Stage, newest);
    if (result != StageLoad::kLoaded) {
      KeepOpenStage();
      if (result == StageLoad::kFailed) ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", newest.c_str());
      return 0;
    }
  } else {
    // The wheel direction belongs to the editor's run, not to the stage.
    const int32_t wheel = g_Stage.m_nWheelDirection;
    g_Stage.SetDefault();
    g_Stage.m_nWheelDirection = wheel;
    g_Stage.Validate();
  }

  switch (choice) {
    case NewStageEmptyPalette:
      g_Stage.m_vPaletteBlock.assign(1, cEdBlock());
      g_Stage.m_vPaletteChara.assign(1, cEdChara());
      g_Stage.m_vPaletteItem.assign(1, cEdItem());
      break;
    case NewStageCommonPalette:
      g_Stage.m_vPaletteBlock = InheritingCopy(g_CommonPalette.m_vBlock, 0, &SetBlockInheritSource);
      g_Stage.m_vPaletteChara = InheritingCopy(g_CommonPalette.m_vChara, 1, &SetCharaInheritSource);
      g_Stage.m_vPaletteItem = InheritingCopy(g_CommonPalette.m_vItem, 2, &SetItemInheritSource);
      break;
    case NewStagePaletteFile:
      g_Stage.m_vPaletteBlock.swap(palette.m_vPaletteBlock);
      g_Stage.m_vPaletteChara.swap(palette.m_vPaletteChara);
      g_Stage.m_vPaletteItem.swap(palette.m_vPaletteItem);
      g_Stage.RefreshPlacedBlockInherit();
      g_Stage.RefreshPlacedCharaInherit();
      g_Stage.RefreshPlacedItemInherit();
      break;
    default:
      break;
  }
  g_Stage.Validate();
  doc.m_bStageOpen = 1;
  doc.m_strStagePath.clear();
  SaveEditConfig();
  CloseProgress();
  return 1;
}
