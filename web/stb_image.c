/* The PNG reader and writer of Debian's stb headers, compiled once for the web build (natively they come
   compiled in libstb). */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
