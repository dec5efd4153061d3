// The annotation engine, plain C++ without any window library. The data path:
//
//   text -> RunScriptPass -> FillTemplate -> WriteTextImage / SpliceDocument
//        -> WriteDocument
//
// and Annotate, which runs that path for one request.
#pragma once

#include "engine/annotate.h"
#include "engine/document_assembly.h"
#include "engine/file_io.h"
#include "engine/paths.h"
#include "engine/progress.h"
#include "engine/script_pass.h"
#include "engine/status.h"
#include "engine/template_fill.h"
#include "engine/text_file.h"
