/* Weftline: field deinterlacing of recorder pictures whose two fields are
   stored one after the other (the top field in the first half of each plane,
   the bottom field in the second half). Each call weaves one field into a
   progressive frame; with the bottom field, lines that moved since the last
   frame and comb against their neighbours are interpolated along edges from
   the top field instead. */
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define WEFTLINE_CALL __stdcall
#else
#define WEFTLINE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void* HI_DEINTERLACE_HANDLE;

/* Geometry of one deinterlacer, in samples. For a W x H picture:
   {W, H/2, W, W/2, W, W/2}. */
typedef struct HI_DEINTERLACE_SIZE_S
{
    uint32_t width;           /* luma samples per line */
    uint32_t field_height;    /* luma lines per field; chroma has half */
    uint32_t src_luma_stride; /* bytes between lines of a field */
    uint32_t src_chroma_stride;
    uint32_t dst_luma_stride; /* bytes between lines of the frame */
    uint32_t dst_chroma_stride;
} HI_DEINTERLACE_SIZE_S;

/* The progressive frame the fields are woven into. */
typedef struct HI_DEINTERLACE_FRAME_S
{
    uint8_t* y;
    uint8_t* u;
    uint8_t* v;
} HI_DEINTERLACE_FRAME_S;

enum {
    HI_DEINTERLACE_OK = 0,
    HI_DEINTERLACE_ERR = -1,
    HI_DEINTERLACE_TOP_FIELD = 1,
    HI_DEINTERLACE_BOTTOM_FIELD = 2,
};

/* Makes a deinterlacer for the geometry; HI_DEINTERLACE_ERR (and a null
   handle) for a zero, odd or inconsistent geometry or no memory. */
int32_t WEFTLINE_CALL HI_InitDeinterlace(HI_DEINTERLACE_HANDLE* handle, HI_DEINTERLACE_SIZE_S size);
/* Weaves field 1 (top: even frame lines) or 2 (bottom: odd frame lines) of
   the given planes into the frame. */
int32_t WEFTLINE_CALL HI_Deinterlace(HI_DEINTERLACE_HANDLE handle, HI_DEINTERLACE_FRAME_S frame,
                                     const uint8_t* field_y, const uint8_t* field_u, const uint8_t* field_v,
                                     int32_t field);
/* Frees the deinterlacer; a null handle is ignored. */
int32_t WEFTLINE_CALL HI_ReleaseDeinterlace(HI_DEINTERLACE_HANDLE handle);

#ifdef __cplusplus
}
#endif
