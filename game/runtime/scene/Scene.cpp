/*
 * Drives a scene by its state index, with Init run before the first handler.
 */
#include "game/runtime/scene/Scene.h"

#include <cstddef>

void cScene::Run() {
  if (m_nState == -1) {
    Init();
    // Set after Init, so a state chosen inside Init is overwritten.
    m_nState = 0;
  }
  RunState();
}

void cScene::RunState() {
  if (m_nState >= 0 && static_cast<size_t>(m_nState) < m_Handlers.size() && m_Handlers[static_cast<size_t>(m_nState)])
    m_Handlers[static_cast<size_t>(m_nState)](*this);
}
