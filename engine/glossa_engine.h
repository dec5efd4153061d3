// The annotation engine, plain C++ without any window library. The data path:
//
//   text -> RunScriptPass -> FillTemplate -> WriteTextImage / SpliceDocument
//        -> WriteDocument
//
// and Annotate, which runs that path for one request.
#pragma once

#include "base/file_io.h"
#include "base/paths.h"
#include "base/status.h"
#include "base/text_file.h"
#include "engine/annotate.h"
#include "engine/document_assembly.h"
#include "engine/progress.h"
#include "engine/script_pass.h"
#include "engine/template_fill.h"
