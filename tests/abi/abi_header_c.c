/* The interface header must compile as plain C. */
#include "plugin_abi.h"

size_t abi_string_data_size(void) { return sizeof(REALstringData); }
size_t abi_picture_description_size(void) { return sizeof(REALpictureDescription); }
size_t abi_bitmap_context_size(void) { return sizeof(REALbitmapContext); }
