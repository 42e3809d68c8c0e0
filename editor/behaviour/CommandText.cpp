/*
 * Builds the single line of text that stands for a command in a list. CommandListText empties the
 * string and uses the command's kind as an index into a renderer table; the renderer then appends
 * a time part, the kind's name between two separators, and details taken from the parameters, the
 * movement or shot detail, or the command's text. Everything is appended in display order, so the
 * order of calls in a renderer is the layout of the row. Record names and effect times are looked
 * up in g_Database on each rendering, so a row reflects the database as it is at that moment.
 */
#include "editor/behaviour/CommandText.h"

#include <cstdio>

#include "editor/behaviour/ListNames.h"
#include "model/Condition.h"
#include "model/Database.h"
#include "model/Flow.h"

// ---- Building blocks -------------------------------------------------------------------------

namespace {
// Only the value 1 counts as parallel; another nonzero flag gets no "P-" mark.
bool IsParallel(const cEdCommand& command) { return command.m_cParallel == 1; }
}  // namespace

// The value is cut to 16 signed bits before printing, so 40000 shows as -25536. Callers that
// compute a time rely on this cut.
void AppendTimeText(std::string& out, const cEdCommand& command, int value) {
  AppendFormat(out, IsParallel(command) ? "P-%d" : "%d", static_cast<int>(static_cast<int16_t>(value)));
}

// For time parts that are not a plain number, such as an estimate or "?". The mark goes in first,
// so the format must not contain it.
void AppendParallelText(std::string& out, const cEdCommand& command, const char* format, ...) {
  if (IsParallel(command)) out += "P-";
  va_list args;
  va_start(args, format);
  AppendFormatV(out, format, args);
  va_end(args);
}

// Adds a blank before the mark but none after it; whatever follows brings its own leading blank.
void AppendSeparator(std::string& out) { out += " ◆"; }

void AppendKindName(std::string& out, const cEdCommand& command) {
  AppendSeparator(out);
  out += ' ';
  out += CommandKindName(command.m_cTable != 0 ? kTableFlow : kTableMove, command.m_cKind);
}

// Speed counts in tenths, and the result is divided by 6 once more. Distance 3 with a unit other
// than 1 at speed 40 gives 48 dots, 48 / 4.0 = 12, 12 / 6 = 2.0. Speed 0 returns early to avoid
// the division.
double EstimateMoveTime(int speed, int distance, int unit) {
  if (speed == 0) return 0.0;
  const int dots = unit == 1 ? distance : distance * 16;
  return dots / (speed / 10.0) / 6.0;
}

// The difference keeps its sign, so an end angle below the start gives a negative time at a
// positive speed. From 0 to 360 at speed 60: 360 / 60 * 10 / 6 = 10.0. The cast comes first to
// keep the division out of integers.
double EstimateCircleTime(int endAngle, int startAngle, int speed) {
  if (speed == 0) return 0.0;
  return static_cast<double>(endAngle - startAngle) / speed * 10.0 / 6.0;
}

// `renderers` needs at least `count` entries and must be the table for the command's own
// vocabulary, since m_cTable is not checked here. A kind outside the table or with a null entry
// leaves the text empty.
void CommandListText(std::string& out, const cEdCommand& command, const CommandLineRenderer* renderers, int count) {
  out.clear();
  // Read as unsigned so that a negative char becomes 128 or more and is caught by the upper bound
  // instead of indexing before the table.
  const int kind = static_cast<unsigned char>(command.m_cKind);
  if (kind < count && renderers[kind]) renderers[kind](out, command);
}

// ---- Parts of the lines ----------------------------------------------------------------------

namespace {

int P(const cEdCommand& command, int index) { return CommandParam(command, index); }

// The kind's name between its separators, after a time part of the renderer's own.
void AppendNames(std::string& out, const cEdCommand& command) {
  AppendKindName(out, command);
  AppendSeparator(out);
}

// The most common head: T(value), then the names.
void AppendHead(std::string& out, const cEdCommand& command, int time) {
  // A parallel command with time 30 starts "P-30 ◆ name ◆", and the renderer's details follow.
  AppendTimeText(out, command, time);
  AppendNames(out, command);
}

void AppendLabel(std::string& out, const char* const* table, int index) {
  out += ' ';
  out += LabelAt(table, index);
}

void AppendName(std::string& out, const std::string& name) {
  out += ' ';
  out += name;
}

// " " and a text the user wrote (a message's lines, a code line) on one line: each line break
// (CR LF, or a lone CR or LF) and every other control character becomes a blank, which a list
// row would otherwise show as boxes.
void AppendOneLine(std::string& out, const std::string& text) {
  out += ' ';
  for (size_t i = 0; i < text.size(); ++i) {
    // A double-byte character is copied whole, so its second byte is never examined as a character
    // of its own. The i++ here and the loop's ++i together step over both bytes.
    if (IsDBCSPair(text.c_str() + i)) {
      out.append(text, i++, 2);
      continue;
    }
    // Unsigned, so bytes of 0x80 and above do not turn negative and pass for control characters
    // below 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    // Skips to the LF while c still holds the CR, so the pair yields one blank: "A\r\nB" becomes "
    // A B".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += c < 0x20 || c == 0x7F ? ' ' : text[i];
  }
}

// " 「NNN name」": a three-digit number and a name.
void AppendNumberedName(std::string& out, int number, const std::string& name) {
  AppendFormat(out, " 「%03d ", number);
  out += name;
  out += "」";
}

// Time part of the straight-type moves: an estimate when given by speed and distance.
void AppendLineMoveTime(std::string& out, const cEdCommand& command) {
  const cEdMove* move = command.GetMove();
  // With timing type 2 the command is given by speed and distance, so the row shows an estimate
  // ending in "?" and not m_sTime. A command without a movement detail falls back to m_sTime.
  if (move && move->m_cTimingType == 2)
    AppendParallelText(out, command, "%0.1lf?",
                       EstimateMoveTime(move->m_sSpeed, move->m_sDistance, move->m_cDistanceUnit));
  else
    AppendTimeText(out, command, command.m_sTime);
  AppendNames(out, command);
}

// Direction part: by direction (with the angle when not 0) or by target coordinates; the avoid
// move always shows both coordinates.
void AppendDirectionPart(std::string& out, const cEdMove& move, bool bothTargets) {
  if (move.m_cSetupType == 0) {
    AppendLabel(out, g_DirectionLabels, move.m_cDirection);
    // No blank before the number: the angle is joined to the direction label. An angle of 0 is
    // left out.
    if (move.m_sAngle != 0) AppendFormat(out, "%d", move.m_sAngle);
  } else if (move.m_cSetupType == 1) {
    // A coordinate whose flag is off shows as "-", so X 120 alone gives " 目標(120,-)". With
    // bothTargets the flags are ignored and the first branch is taken.
    const bool x = bothTargets || move.m_bUseTargetX != 0;
    const bool y = bothTargets || move.m_bUseTargetY != 0;
    if (x && y)
      AppendFormat(out, " 目標(%d,%d)", move.m_sTargetX, move.m_sTargetY);
    else if (x)
      AppendFormat(out, " 目標(%d,-)", move.m_sTargetX);
    else if (y)
      AppendFormat(out, " 目標(-,%d)", move.m_sTargetY);
    else
      out += " 目標(-,-)";
  }
}

// Speed part: the two values the time setting gives.
void AppendSpeedPart(std::string& out, const cEdCommand& command, const cEdMove& move) {
  const char* dot = move.m_cDistanceUnit == 1 ? "dot" : "";
  // Two of time, speed and distance are given and the third is left out. Timing type 1 with time
  // 30, distance 5 and unit 1 gives " 時30 距5dot"; an unknown type adds nothing.
  switch (move.m_cTimingType) {
    case 0: AppendFormat(out, " 時%d 速%d", command.m_sTime, move.m_sSpeed); break;
    case 1: AppendFormat(out, " 時%d 距%d%s", command.m_sTime, move.m_sDistance, dot); break;
    case 2: AppendFormat(out, " 速%d 距%d%s", move.m_sSpeed, move.m_sDistance, dot); break;
    default: break;
  }
}

// Summon part: the number and name of the summoned palette entry.
void AppendSummonPart(std::string& out, const cEdShot& shot, cPaletteSizes::Kind kind) {
  AppendNumberedName(out, shot.m_sSummonIndex, PaletteEntryName(shot.m_cSummonPalette, kind, shot.m_sSummonIndex));
}

// One side of a status operation: a character variable (numbered from 1) or a status of a
// character (owners 0 and 1), or a status of the system (owner 2). The assignee ends in "を".
void AppendStatusSide(std::string& out, int owner, int charaVar, int status, bool assignee) {
  if (owner == 0 || owner == 1) {
    const char* who = LabelAt(g_SubjectLabels2, owner);
    // Label 0 belongs to variable 1, so variable 3 reads entry 2. Zero and negative numbers all
    // become index -1.
    const int varLabel = charaVar > 0 ? charaVar - 1 : -1;
    // Status 0 means that the character variable is the subject; any other value names a status
    // and charaVar is ignored.
    if (status == 0)
      AppendFormat(out, " %s の 「%s」%s", who, LabelAt(g_CharaVarLabels, varLabel), assignee ? "を" : "");
    else
      AppendFormat(out, " %s の %s%s", who, CharaStatusName(status), assignee ? " を" : "");
  } else if (owner == 2) {
    AppendFormat(out, " %s%s", SystemStatusName(status), assignee ? " を" : "");
  }
}

// ---- Renderers, by kind ----------------------------------------------------------------------

void RenderWait(std::string& out, const cEdCommand& c) { AppendHead(out, c, c.m_sTime); }

// The straight-type moves: the line move shows direction part A, the avoid move part B (both
// target coordinates whatever the flags), the others no direction.
enum class DirectionPart { kNone, kA, kB };

template <DirectionPart part>
void RenderStraightMove(std::string& out, const cEdCommand& c) {
  AppendLineMoveTime(out, c);
  const cEdMove* move = c.GetMove();
  // The head is already written at this point, so a command without its detail still shows its
  // time and name.
  if (!move) return;
  if (part != DirectionPart::kNone) AppendDirectionPart(out, *move, part == DirectionPart::kB);
  AppendSpeedPart(out, c, *move);
}

// This kind keeps its start angle in m_sAngle and its end angle in m_sDistance. A parallel move
// from 0 to 360 at speed 60 with timing type 1 therefore starts with "P-10.0?" and ends with " 速60
// 角0～360".
void RenderCircleMove(std::string& out, const cEdCommand& c) {
  const cEdMove* move = c.GetMove();
  if (move && move->m_cTimingType == 1)
    AppendParallelText(out, c, "%0.1lf?", EstimateCircleTime(move->m_sDistance, move->m_sAngle, move->m_sSpeed));
  else
    AppendTimeText(out, c, c.m_sTime);
  AppendNames(out, c);
  if (!move) return;
  if (move->m_cTimingType == 0) AppendFormat(out, " 時%d", c.m_sTime);
  if (move->m_cTimingType == 1) AppendFormat(out, " 速%d", move->m_sSpeed);
  AppendFormat(out, " 角%d～%d", move->m_sAngle, move->m_sDistance);
}

void RenderFacing(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, c.m_sTime);
  AppendLabel(out, g_FacingLabels, P(c, 0));
}

void RenderJump(std::string& out, const cEdCommand& c) {
  // A jump's duration is not worked out here, so the time part is a bare "?", with "P-" before it
  // when parallel.
  AppendParallelText(out, c, "?");
  AppendNames(out, c);
  const int type = P(c, 0);
  if (type == 0 || type == 1) AppendFormat(out, " 高さ%d", P(c, 2));
  // Type 2 shows a range: parameter 4 comes first and parameter 2, the single height of types 0
  // and 1, closes it.
  if (type == 2) AppendFormat(out, " 高さ%d～%d", P(c, 4), P(c, 2));
}

void RenderShot(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, c.m_sTime);
  const cEdShot* shot = c.GetShot();
  if (!shot) return;
  AppendFormat(out, " %s 数%d(%d)", LabelAt(g_FormationLabels, shot->m_cFormation), shot->m_cCount, shot->m_cCloneCount);
  AppendLabel(out, g_DirectionLabels, shot->m_cDirection);
  if (shot->m_sAngleOffset != 0) AppendFormat(out, "%d", shot->m_sAngleOffset);
  AppendFormat(out, " 速%d 威%d %s", shot->m_sSpeed, static_cast<int>(shot->m_nPower),
               LabelAt(g_TrajectoryLabels, shot->m_cTrajectory));
}

void RenderSword(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, c.m_sTime);
  const cEdShot* shot = c.GetShot();
  if (!shot) return;
  // For a sword m_cTrajectory is an index into the sword types, not a trajectory as in RenderShot.
  AppendName(out, RecordName(g_Database.m_vSwordType, shot->m_cTrajectory));
  AppendFormat(out, " 威%d", static_cast<int>(shot->m_nPower));
}

void RenderSummonBlock(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, c.m_sTime);
  const cEdShot* shot = c.GetShot();
  if (!shot) return;
  // Type 1 removes blocks, so there is no palette entry to name. Types 0 and 2 name one, and other
  // types leave the head alone.
  if (shot->m_cBlockSummonType == 1)
    out += " ブロックを消す";
  else if (shot->m_cBlockSummonType == 0 || shot->m_cBlockSummonType == 2)
    AppendSummonPart(out, *shot, cPaletteSizes::kBlocks);
}

void RenderSummonChara(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, c.m_sTime);
  if (const cEdShot* shot = c.GetShot()) AppendSummonPart(out, *shot, cPaletteSizes::kCharas);
}

void RenderSummonItem(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, c.m_sTime);
  if (const cEdShot* shot = c.GetShot()) AppendSummonPart(out, *shot, cPaletteSizes::kItems);
}

void RenderFlowOp(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  AppendFormat(out, " %s %s", LabelAt(g_FlowOpLabels, P(c, 0)), LabelAt(g_FlowOpTargetLabels, P(c, 1)));
  // Parameter 2 picks a flow id and matters only for target 2, so it is hidden for the others.
  if (P(c, 1) == 2) AppendFormat(out, "(%s)", LabelAt(g_FlowIdLabels, P(c, 2)));
}

// Stage clear, graphic change, flow change: the head alone.
void RenderTimeZero(std::string& out, const cEdCommand& c) { AppendHead(out, c, 0); }

// The wait length is parameter 0; m_sTime is not used for this kind.
void RenderGameWait(std::string& out, const cEdCommand& c) { AppendHead(out, c, P(c, 0)); }

// Time part of a shown message or picture by its duration: until the advance key, until the
// stage ends, or timed (the only one that shows the parallel flag).
void AppendDurationTime(std::string& out, const cEdCommand& c, int duration, int time) {
  switch (duration) {
    case 0: out += "?"; break;
    case 1: out += "P-∞"; break;
    case 2: AppendTimeText(out, c, time); break;
    default: break;
  }
}

void RenderMessage(std::string& out, const cEdCommand& c) {
  // A nonzero parameter 15 turns the command into an erase. It then shows "P-0" whatever the
  // parallel flag, and the duration in parameters 6 and 7 and the stored text are ignored.
  const bool erase = P(c, 15) != 0;
  if (erase)
    out += "P-0";
  else
    AppendDurationTime(out, c, P(c, 6), P(c, 7));
  AppendNames(out, c);
  if (erase)
    out += " メッセージの消去";
  else
    AppendOneLine(out, c.m_strText);
}

void RenderWarp(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  const cEdMove* move = c.GetMove();
  if (!move) return;
  AppendLabel(out, g_WarpSetupLabels, move->m_cSetupType);
  // Setup types 0 and 1 warp by direction and distance, type 2 to coordinates relative to a target
  // label; other types show only the setup label.
  if (move->m_cSetupType == 0 || move->m_cSetupType == 1)
    AppendFormat(out, " %s 距%d", LabelAt(g_DirectionLabels, move->m_cDirection), move->m_sDistance);
  else if (move->m_cSetupType == 2)
    AppendFormat(out, " %s (%d,%d)", LabelAt(g_WarpTargetLabels, move->m_cTargetType), move->m_sTargetX,
                 move->m_sTargetY);
}

void RenderSetTarget(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  AppendLabel(out, g_TargetKindLabels, P(c, 0));
}

// Parameters 0 to 4 describe the assignee, 5 the operator and 6 to 13 the operand. With 0 = 1, 2 =
// 5, 6 = 1, 8 = 1, 9 = 6 and 14 set, the details read " 「005 name」を", the operator's label, then "
// 1～6%".
void RenderStatus(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  // The assignee: a variable or a status. Character variables are numbered from 1.
  if (P(c, 0) == 1) {
    AppendNumberedName(out, P(c, 2), VariableName(P(c, 1), P(c, 2)));
    out += "を";
  } else if (P(c, 0) == 0) {
    // Parameter 2 serves both branches: above it is the number of a variable, here that of a
    // character variable.
    AppendStatusSide(out, P(c, 3), P(c, 2), P(c, 4), true);
  }
  AppendLabel(out, g_StatusOperatorLabels, P(c, 5));
  // The operand.
  switch (P(c, 6)) {
    case 0: AppendFormat(out, " %d", P(c, 7)); break;
    case 1: AppendFormat(out, " %d～%d", P(c, 8), P(c, 9)); break;
    // Parameter 11 is likewise shared by cases 2 and 3, as a character variable's number or a
    // variable's number.
    case 2: AppendStatusSide(out, P(c, 12), P(c, 11), P(c, 13), false); break;
    case 3: AppendNumberedName(out, P(c, 11), VariableName(P(c, 10), P(c, 11))); break;
    default: break;
  }
  if (P(c, 14) != 0) out += "%";
}

void RenderState(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  const int owner = P(c, 0);
  const cStateEntry* state = StateEntry(owner, P(c, 1));
  // An unknown state gives an empty name, and the rest of the sentence is still written.
  const char* name = state ? state->name : "";
  if (owner == 0 || owner == 1)
    AppendFormat(out, " %s の %s を %s にする", LabelAt(g_SubjectLabels3, owner), name, StateValueLabel(state, P(c, 2)));
  else if (owner == 2)
    AppendFormat(out, " %s を %s にする", name, StateValueLabel(state, P(c, 2)));
}

void RenderGetItem(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, c.m_sTime);
  AppendNumberedName(out, P(c, 1), PaletteEntryName(P(c, 0), cPaletteSizes::kItems, P(c, 1)));
}

void RenderAnimeSet(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  AppendName(out, RecordName(g_Database.m_vAnimeSet, P(c, 0)));
}

// Display time of an animation: its frames' times added one by one, held at 9999.
int AnimeTime(int index) {
  if (!IsListIndex(g_Database.m_vAnime, index)) return 0;
  int total = 0;
  for (const cEdAnimeFrame& frame : g_Database.m_vAnime[static_cast<size_t>(index)].m_vFrames) {
    total += frame.m_nTime;
    // The limit is applied after each frame: 6000 and then 5000 gives 9999, not 11000. The result
    // also fits the 16 bits that AppendTimeText keeps.
    if (total > 9999) total = 9999;
  }
  return total;
}

void RenderAnime(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, AnimeTime(P(c, 0)));
  AppendName(out, RecordName(g_Database.m_vAnime, P(c, 0)));
}

// Display time of an effect: its frames' times summed in 16 bits.
int EffectTime(int index) {
  if (!IsListIndex(g_Database.m_vEffect, index)) return 0;
  // The sum wraps at 65536: frames of 40000 and 30000 give 4464.
  uint16_t total = 0;
  for (const cEdEffectFrame& frame : g_Database.m_vEffect[static_cast<size_t>(index)].m_vFrames)
    total = static_cast<uint16_t>(total + static_cast<uint16_t>(frame.m_nTime));
  // Read back as signed, so a sum of 40000 becomes -25536.
  return static_cast<int16_t>(total);
}

void RenderEffect(std::string& out, const cEdCommand& c) {
  const int effect = P(c, 0);
  // Effect 0 stands for erasing, which takes no time, so the row shows "P-0" without looking up an
  // entry.
  if (effect != 0)
    AppendTimeText(out, c, EffectTime(effect));
  else
    out += "P-0";
  AppendNames(out, c);
  if (effect != 0)
    AppendName(out, RecordName(g_Database.m_vEffect, effect));
  else
    out += " エフェクトの消去";
}

// Character and screen effect runs: the effect's first parameter is its time, twice that for
// "往復実行".
template <class Effect>
void RenderEffectRun(std::string& out, const cEdCommand& c, const std::vector<Effect>& list) {
  const int index = P(c, 0);
  const int run = P(c, 1);
  // An index outside the list counts as time 0, which keeps the parameter read within bounds.
  int time = IsListIndex(list, index) ? static_cast<int16_t>(list[static_cast<size_t>(index)].m_naParam[0]) : 0;
  // Doubling can leave the 16-bit range: 20000 becomes 40000, which AppendTimeText prints as
  // -25536.
  if (run == 2) time *= 2;
  AppendHead(out, c, time);
  if (index == 0) {
    out += " なし";
    return;
  }
  AppendName(out, RecordName(list, index));
  // Run 0 is the plain case and gets no label.
  if (run != 0) AppendLabel(out, g_EffectRunLabels, run);
  if (P(c, 2) != 0) out += " ループ実行";
}

void RenderCharaEffect(std::string& out, const cEdCommand& c) { RenderEffectRun(out, c, g_Database.m_vCharaEffect); }

void RenderScrEffect(std::string& out, const cEdCommand& c) { RenderEffectRun(out, c, g_Database.m_vScrEffect); }

void RenderPicture(std::string& out, const cEdCommand& c) {
  const int picture = P(c, 0);
  if (picture == 0)
    out += "P-0";
  else
    AppendDurationTime(out, c, P(c, 8), P(c, 9));
  AppendNames(out, c);
  if (picture != 0)
    AppendName(out, RecordName(g_Database.m_vPicture, picture));
  else
    out += " ピクチャーの消去";
}

void RenderScreenColor(std::string& out, const cEdCommand& c) {
  const bool flash = P(c, 6) != 0;
  // The flash count multiplies in 32 bits; the time part keeps the low 16 bits.
  const int time = static_cast<int>(static_cast<uint32_t>(P(c, 5)) * static_cast<uint32_t>(flash ? P(c, 7) : 1));
  // Parameter 5 is the time of one flash: 300 with 200 flashes makes 60000, shown as -5536.
  AppendHead(out, c, time);
  // When the colour is being restored, the stored colour values and flash count mean nothing, so
  // the row ends here.
  if (P(c, 4) != 0) {
    out += " 元に戻す";
    return;
  }
  AppendFormat(out, " R%d G%d B%d %d%%", P(c, 0), P(c, 1), P(c, 2), P(c, 3));
  if (flash) AppendFormat(out, " 瞬間表示 × %d", P(c, 7));
}

void RenderBackground(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  AppendFormat(out, " %d番 を %s", P(c, 0), LabelAt(g_BackgroundLabels, P(c, 1)));
}

void RenderSound(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  AppendName(out, RecordName(g_Database.m_vSound, P(c, 0)));
}

void RenderBgm(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  AppendName(out, RecordName(g_Database.m_vBgm, P(c, 0)));
}

void RenderCode(std::string& out, const cEdCommand& c) {
  AppendHead(out, c, 0);
  AppendOneLine(out, c.m_strText);
}

}  // namespace

// ---- Tables ----------------------------------------------------------------------------------

// Kinds 17-36, shared by both tables.
#define TARVIX_SHARED_RENDERERS                                                                                     \
  RenderTimeZero, RenderGameWait, RenderMessage, RenderWarp, RenderSetTarget, RenderStatus, RenderState,           \
      RenderGetItem, RenderTimeZero, RenderAnimeSet, RenderAnime, RenderEffect, RenderCharaEffect, RenderScrEffect, \
      RenderPicture, RenderScreenColor, RenderBackground, RenderSound, RenderBgm, RenderCode

// The position is the kind, so entries must keep the order of the kinds; entry 0 is null because
// kind 0 is no command. The shared block has to begin at 17.
const CommandLineRenderer MoveCommandRenderers[kMoveKindCount] = {
    nullptr,
    RenderWait,
    RenderStraightMove<DirectionPart::kA>,
    RenderStraightMove<DirectionPart::kNone>,
    RenderCircleMove,
    RenderStraightMove<DirectionPart::kNone>,
    RenderStraightMove<DirectionPart::kNone>,
    RenderStraightMove<DirectionPart::kB>,
    RenderWait,
    RenderFacing,
    RenderJump,
    RenderShot,
    RenderSword,
    RenderSummonBlock,
    RenderSummonChara,
    RenderSummonItem,
    RenderFlowOp,
    TARVIX_SHARED_RENDERERS};

// The shared block begins at 2 here, 15 lower than in the movement table: a message is kind 4 in
// this table and kind 19 in the other.
const CommandLineRenderer FlowCommandRenderers[kFlowKindCount] = {nullptr, RenderTimeZero, TARVIX_SHARED_RENDERERS};

#undef TARVIX_SHARED_RENDERERS
