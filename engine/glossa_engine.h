// The annotation engine, plain C++ without any window library, in memory. The
// data path:
//
//   text -> RunScriptPass -> FillTemplate -> SpliceDocument -> WriteDocument
//
// AnnotateBytes runs the first three for one request; the caller reads the
// script (LoadScript) and the template and writes the document.
#pragma once

#include "engine/annotate.h"
#include "engine/annotate_notes.h"
#include "engine/data_files.h"
#include "engine/document_assembly.h"
#include "engine/progress.h"
#include "engine/script.h"
#include "engine/script_pass.h"
#include "engine/template_fill.h"
#include "engine/template_layout.h"
