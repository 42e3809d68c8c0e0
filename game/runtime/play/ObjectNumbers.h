// The numbers the play gives what it makes from its 32-bit counts: characters and items
// (cStageScene::m_nNextCharaId, m_nNextItemId), shown pictures and texts
// (cStageObjects::TakeShownSerial) and a character's running flows (cChara::m_nNextFlowSerial).
#pragma once

#include <cstdint>

// Moves a count on to the next number. A count of 32 bits runs from 2^31 - 1 on to -2^31, as the
// stored bit pattern does, instead of overflowing: an attempt that makes characters for days
// reaches it, and a number only has to tell apart objects that live at the same time.
inline void AdvanceObjectNumber(int32_t& count) { count = static_cast<int32_t>(static_cast<uint32_t>(count) + 1u); }
