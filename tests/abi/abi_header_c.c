/* The interface header must compile as plain C. */
#include "plugin_abi.h"

size_t abi_string_data_size(void) { return sizeof(REALstringData); }
