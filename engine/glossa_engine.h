// The annotation engine, plain C++ without any window library, in memory. The
// data path:
//
//   text -> ApplyRowMarks -> RunScriptPass -> FillTemplate -> DocumentSeries
//   -> WriteDocument
//
// AnnotateDocuments runs all but the last for one request, in as many
// documents as the text takes; the caller reads the script (LoadScript) and
// the template (LoadTemplate, IndexTemplate for more than one run), and writes
// each document.
#pragma once

#include "engine/annotate.h"
#include "engine/annotate_notes.h"
#include "engine/cache_folder.h"
#include "engine/data_files.h"
#include "engine/document_assembly.h"
#include "engine/indexed_template.h"
#include "engine/progress.h"
#include "engine/row_breaks.h"
#include "engine/script.h"
#include "engine/script_pass.h"
#include "engine/template_fill.h"
#include "engine/template_layout.h"
