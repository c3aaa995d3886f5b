#pragma once
#include <QString>

class FRM_VORTELO;

// The demo of the operator's tools: drives them through their buttons with the demo databases'
// values, answers "Sim" to every question and saves under `pasta` a picture of each panel in its
// telling state and of every box shown. The scheduler's ticks wait meanwhile. False, after saying
// why on stderr, when a picture could not be saved or a tool did not reach its result.
bool DemonstraFerramentas(FRM_VORTELO& janela, const QString& pasta);
