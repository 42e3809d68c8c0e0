// The command record: one step of a command list (a flow's commands, an item's effect
// commands). One record serves every kind; the kind's table gives its generic parameter count,
// and kinds that need more carry a movement or a shot detail, each owned by this command alone.
// The flow-change command carries flows of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/CommandVocabulary.h"
#include "model/Move.h"
#include "model/Shot.h"

class cEdFlow;

// Entry counts of the two palettes that commands point into, by record kind.
struct cPaletteSizes {
  enum Kind { kBlocks = 0, kCharas = 1, kItems = 2 };
  int common[3] = {0, 0, 0};
  int stage[3] = {0, 0, 0};
  // palette: 0 the common palette, 1 the stage palette; 0 for any other palette.
  int Count(int palette, Kind kind) const {
    return palette == 0 ? common[kind] : palette == 1 ? stage[kind] : 0;
  }
  // True when `index` (taken unsigned) is an entry of that palette list.
  bool Holds(int palette, Kind kind, int index) const { return index >= 0 && index < Count(palette, kind); }
};

// Deepest nesting of flows inside commands that a file may hold; a deeper file is damaged.
constexpr int kMaxSubFlowDepth = 32;

class cEdCommand : public cRecord {
 public:
  char m_cTable;                     // CommandTable
  char m_cKind;                      // MoveCommandKind or FlowCommandKind
  std::vector<int32_t> m_vnParam;    // the kind's generic parameters
  std::string m_strText;             // message text or code
  std::shared_ptr<cEdMove> m_pMove;  // movement detail, may be empty
  std::shared_ptr<cEdShot> m_pShot;  // shot detail, may be empty
  int16_t m_sTime;                   // execution time, 1/10 s
  int16_t m_sTimeClone;              // clone factor added to the time
  char m_cParallel;                  // 1: runs in parallel with the following commands
  int16_t m_sSound;                  // sound database index
  uint8_t m_bSoundOnScreenOnly;      // 1: no sound while the user is off screen
  int16_t m_sAnime;                  // animation database index
  std::vector<cEdFlow> m_vFlow;      // the flows of the flow-change command

  cEdCommand();
  // Copies never share a detail: the copy gets details of its own.
  cEdCommand(const cEdCommand& other);
  cEdCommand& operator=(const cEdCommand& other);
  ~cEdCommand() override;

  // Registered fields cleared, no details, sound only on screen.
  void SetDefault();
  cEdMove* GetMove() const { return m_pMove.get(); }
  cEdShot* GetShot() const { return m_pShot.get(); }
  // The movement kind this command stands for (see MovementKindOf).
  int MovementKind() const { return MovementKindOf(m_cTable, m_cKind); }
  // Total display time of a sword type, capped at 9999.
  static int16_t GetSwordTime(int swordType);

  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // Database references repaired, parameters sized to the kind, the parameters and detail fields
  // the kind uses brought into range, sub-flows validated. A detail the kind needs but the
  // command lacks is skipped. A table or kind outside the kind tables refuses the file at Read.
  void Validate();
  // Palette references past the end of their palette repaired, here and in the sub-flows.
  void ValidatePaletteRefs(const cPaletteSizes& palettes);

  bool operator==(const cEdCommand& other) const;
  bool operator!=(const cEdCommand& other) const { return !(*this == other); }

 private:
  void ReadSubFlows(FILE* f);
  void Upgrade(int fileVersion);
  int32_t& Param(int index);
  // The parameters and the details' fields the kind uses that pick from a table, count or scale,
  // brought into the range the kind's dialog gives them (model/FieldRange.h).
  void KeepParamsInRange();
  void KeepMoveInRange(cEdMove& move) const;
  void KeepShotInRange(cEdShot& shot) const;
};
