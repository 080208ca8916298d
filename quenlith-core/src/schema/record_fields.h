#pragma once
// Entry points of the table-driven record codec for the document root.
#include "document.h"
#include "quenlith/common/result.h"
#include "quenlith/schema/model.h"
#include "value_sink.h"

namespace quenlith::schema_io {

// Reads a whole document as one SchemaDefinition; `source` is the text the document came from,
// for the positions in messages.
Result<SchemaDefinition> read_schema_document(Document document, std::string_view source);

// Writes every field of every record in declaration order.
void write_schema_document(const SchemaDefinition& schema, ValueSink& sink);

}  // namespace quenlith::schema_io
