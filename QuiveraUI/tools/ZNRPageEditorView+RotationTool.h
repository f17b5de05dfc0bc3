#pragma once
// The rotation commands of the page editor view: fixed turns and the
// "Rotate..." sheet about the rotation tool's axis, a reset to 0 degrees and
// a reset of the axis. Each reaches the tool box's "Rotate" tool by name.
#include "foundation/runtime/Export.h"

class ZNRPageEditorView;

// Turns the selection by `degrees` about the rotation axis and names the step.
NS_EXPORT void ZNRPageEditorViewSetSelectionRotation(ZNRPageEditorView* view, float degrees);
// Runs the "Rotate..." sheet on the view's window.
NS_EXPORT void ZNRPageEditorViewRotateSelectionUsingRotationTool(ZNRPageEditorView* view);
