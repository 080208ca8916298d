#pragma once
// The `Schema` class: a JavaScript object that owns one SchemaDefinition, never modified after
// it has been created. JavaScript cannot construct it with `new`; instances come from the
// static factories and from exports that build a schema.
#include <node_api.h>

#include <memory>

#include "binding_error.h"
#include "quenlith/schema/model.h"

namespace quenlith::binding {

// Defines the class in the environment and returns its constructor.
BindingResult<napi_value> define_schema_class(napi_env env);

// A new instance that owns `definition`, made with the environment's `Schema` constructor
// (for exports that return a schema, such as a DDL import).
BindingResult<napi_value> new_schema_instance(napi_env env, SchemaDefinition definition);

// The definition a `Schema` instance holds; any other value fails with the status of the
// check that refused it and no message (the argument converters write it).
BindingResult<std::shared_ptr<const SchemaDefinition>> wrapped_schema(napi_env env,
                                                                      napi_value value);

}  // namespace quenlith::binding
