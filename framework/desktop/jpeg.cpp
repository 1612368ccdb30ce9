// JPEG writer over libjpeg's compression interface.
#include "lum.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg's standard error manager, with one change: a failed write to the
// file (a full disk) comes back to the writer instead of ending the program.
// Every other error still takes the library's own way out.
struct WriterErrors {
    jpeg_error_mgr library; // first, so that cinfo->err points at the whole
    void (*libraryExit)(j_common_ptr);
    std::jmp_buf writeFailed;
};

void exitOrRecover(j_common_ptr cinfo) {
    WriterErrors* errors = reinterpret_cast<WriterErrors*>(cinfo->err);
    if (errors->library.msg_code == JERR_FILE_WRITE) std::longjmp(errors->writeFailed, 1);
    errors->libraryExit(cinfo);
}

// Sets the parameters and compresses the image; false when the file could
// not be written.
bool compress(jpeg_compress_struct* cinfo, WriterErrors* errors, const unsigned char* pixels,
              int width, int height, int quality) {
    if (setjmp(errors->writeFailed)) return false;
    cinfo->image_width = static_cast<JDIMENSION>(width);
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(pixels + cinfo->next_scanline * rowBytes);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

void lumWriteJpegFile(const char* name, const unsigned char* pixels, int width, int height,
                      int quality) {
    jpeg_compress_struct cinfo;
    WriterErrors errors;
    cinfo.err = jpeg_std_error(&errors.library);
    errors.libraryExit = errors.library.error_exit;
    errors.library.error_exit = exitOrRecover;
    FILE* file = lumOpenImageFile(name);
    if (file == nullptr) return;
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    errno = 0;
    const bool written = compress(&cinfo, &errors, pixels, width, height, quality);
    // libjpeg's own writes stop at the first that fails, leaving its errno.
    lumCloseImageFile(file, name, !written, written ? 0 : errno);
    jpeg_destroy_compress(&cinfo);
}
