// The real movie decoder: FFmpeg's smk demuxer with the Smacker video and
// audio decoders, reading the file through the DOS file system (so names
// match as every other data file's do), the sound resampled to the stream's
// rate as 16-bit stereo.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <cstring>

#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/movie_decoder.h"

namespace platform {

namespace {

// Size of the buffer given to avio_alloc_context, through which FFmpeg pulls file bytes via
// read_packet.
constexpr int IO_BUFFER_SIZE = 32768;
// Frame times outside this range are taken as damage: 1 ms to 2 s a frame.
constexpr uint32_t SHORTEST_FRAME_US = 1000;
constexpr uint32_t LONGEST_FRAME_US = 2000000;
// A frame larger than any screen the game has is not a movie of the game's.
constexpr int LARGEST_SIDE = 4096;
// The header's start: the signature, width, height, frame count and the
// frame time field.
constexpr int HEADER_BYTES = 20;
// Byte offset of the signed little-endian 32-bit frame time field in the header.
constexpr int RATE_OFFSET = 16;

// Links FFmpeg's custom I/O to the DOS file system. opaque points at the decoder's handle_ field.
// A read error becomes EIO and a zero-byte read becomes AVERROR_EOF, which is how the demuxer
// learns the file has ended.
int read_packet(void* opaque, uint8_t* buffer, int size)
{
    const int handle = *static_cast<int*>(opaque);
    const int64_t n = files().read(handle, buffer, static_cast<uint64_t>(size));
    if (n < 0)
        return AVERROR(EIO);
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

// For AVSEEK_SIZE, reports the file length by seeking to the end and back, so the position is
// unchanged. Otherwise it strips AVSEEK_FORCE and maps SEEK_SET, SEEK_CUR and SEEK_END to the file
// system's origins 0, 1 and 2. Any other origin gets -1.
int64_t seek_packet(void* opaque, int64_t offset, int whence)
{
    const int handle = *static_cast<int*>(opaque);
    if (whence & AVSEEK_SIZE) {
        const int64_t here = files().seek(handle, 0, 1);
        const int64_t end = files().seek(handle, 0, 2);
        files().seek(handle, here, 0);
        return end;
    }
    whence &= ~AVSEEK_FORCE;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return -1;
    return files().seek(handle, offset, whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : 2);
}

// open and rewind both rebuild every FFmpeg context from the file through open_contexts, and close
// tears them all down, so one object can open movie after movie. read_frame interleaves video and
// audio packets until a picture is ready.
class FfmpegMovieDecoder : public MovieDecoder {
public:
    ~FfmpegMovieDecoder() override { close(); }

    // Any earlier movie is closed first. On failure close runs again so no half-built context is
    // left, and info is written only on success.
    bool open(const std::string& dos_name, int audio_rate, MovieInfo& info, std::string& error) override
    {
        close();
        name_ = dos_name;
        audio_rate_ = audio_rate;
        if (!open_contexts(error)) {
            close();
            return false;
        }
        info = info_;
        return true;
    }

    // Reads packets until one yields a picture. Audio packets met on the way are decoded into
    // frame.audio, so a frame carries the sound read since the previous picture. At the demuxer's
    // end or on its error, a null packet flushes any picture the video decoder still holds. pixels
    // change only when a picture arrives.
    bool read_frame(MovieFrame& frame) override
    {
        if (!format_)
            return false;
        frame.audio.clear();
        frame.has_palette = false;
        AVPacket* packet = av_packet_alloc();
        bool got = false;
        while (!got && packet) {
            const int r = av_read_frame(format_, packet);
            if (r < 0) {
                // The end: what the decoder still holds.
                avcodec_send_packet(video_, nullptr);
                got = receive_picture(frame);
                break;
            }
            if (packet->stream_index == video_index_) {
                if (avcodec_send_packet(video_, packet) >= 0)
                    got = receive_picture(frame);
            } else if (audio_ && packet->stream_index == audio_index_) {
                if (avcodec_send_packet(audio_, packet) >= 0)
                    receive_sound(frame.audio);
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        return got;
    }

    // Rewinds by reopening from scratch rather than seeking. Because open_contexts clears
    // have_palette_, the first frame after a rewind brings its palette again.
    bool rewind() override
    {
        std::string error;
        close();
        if (open_contexts(error))
            return true;
        close();
        return false;
    }

private:
    // The steps run in a fixed order. The header is checked and the handle sought back to 0 before
    // FFmpeg reads it. io_ must exist before format_ points at it. The codec must be open before
    // its size can be checked. Every failure returns with partial state, which the caller's close
    // frees.
    bool open_contexts(std::string& error)
    {
        // This sets FFmpeg's log level for the whole process, not only for this decoder.
        av_log_set_level(AV_LOG_QUIET);
        handle_ = files().open(name_, OpenMode::read_only);
        if (handle_ < 0) {
            error = name_ + ": cannot open";
            return false;
        }
        if (!read_frame_time()) {
            error = name_ + ": not a Smacker movie";
            return false;
        }
        auto* io_buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
        // Write flag 0 makes the context read-only. &handle_ is the opaque pointer handed to both
        // callbacks.
        io_ = io_buffer ? avio_alloc_context(io_buffer, IO_BUFFER_SIZE, 0, &handle_, read_packet, nullptr, seek_packet)
                        : nullptr;
        if (!io_) {
            // The buffer is freed here only when no I/O context took it; once io_ exists, close
            // frees whatever io_->buffer holds.
            av_free(io_buffer);
            error = "out of memory";
            return false;
        }
        format_ = avformat_alloc_context();
        if (!format_) {
            error = "out of memory";
            return false;
        }
        format_->pb = io_;
        // With the custom I/O flag set, avformat_close_input leaves io_ alone, and close frees it
        // separately.
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        const AVInputFormat* smk = av_find_input_format("smk");
        // The URL is null because input comes from pb, and the smk format is forced instead of
        // probed.
        if (!smk || avformat_open_input(&format_, nullptr, smk, nullptr) < 0) {
            // avformat_open_input frees the context on failure.
            format_ = nullptr;
            error = name_ + ": not a Smacker movie";
            return false;
        }
        video_index_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (video_index_ < 0 || !open_codec(format_->streams[video_index_], video_)) {
            error = name_ + ": no video";
            return false;
        }
        const AVStream* v = format_->streams[video_index_];
        if (video_->width <= 0 || video_->height <= 0 || video_->width > LARGEST_SIDE ||
            video_->height > LARGEST_SIDE) {
            error = name_ + ": frame size out of range";
            return false;
        }
        info_.width = static_cast<uint32_t>(video_->width);
        info_.height = static_cast<uint32_t>(video_->height);
        // The demuxer gives the frame table's count as the duration in frames.
        const int64_t frames = v->nb_frames > 0 ? v->nb_frames : v->duration;
        // A count that is not positive or does not fit below INT32_MAX becomes 0.
        info_.frame_count = frames > 0 && frames < INT32_MAX ? static_cast<uint32_t>(frames) : 0;
        // Sound is opened only when the caller passed a rate. If no track opens, audio_ stays null
        // and the movie plays silent without failing the open.
        if (audio_rate_ > 0)
            open_sound();
        have_palette_ = false;
        return true;
    }

    // The frame time as the header keeps it (the demuxer takes 0 for 10
    // microseconds): above 0 milliseconds, below 0 units of 10
    // microseconds, 0 a tenth of a second.
    bool read_frame_time()
    {
        uint8_t header[HEADER_BYTES];
        // All 20 bytes must be read and the seek must land back at 0 so FFmpeg reads from the
        // start. Only the three signature bytes "SMK" are compared.
        if (files().read(handle_, header, sizeof header) != HEADER_BYTES || files().seek(handle_, 0, 0) != 0 ||
            std::memcmp(header, "SMK", 3) != 0)
            return false;
        const int32_t field = static_cast<int32_t>(read_le32(header + RATE_OFFSET));
        // Worked: a field of 66 gives 66,000 µs, -6667 gives 66,670 µs and 0 gives 100,000 µs. The
        // clamp then turns 5000 (5,000,000 µs) into 2,000,000 and 0.5 ms into 1,000.
        const int64_t us = field > 0 ? int64_t{field} * 1000 : field < 0 ? -int64_t{field} * 10 : 100000;
        info_.frame_us = us < SHORTEST_FRAME_US  ? SHORTEST_FRAME_US
                         : us > LONGEST_FRAME_US ? LONGEST_FRAME_US
                                                 : static_cast<uint32_t>(us);
        return true;
    }

    // On failure the context may remain allocated but unopened. open_sound frees it at once; a
    // failed video context is freed by close.
    static bool open_codec(const AVStream* stream, AVCodecContext*& context)
    {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec)
            return false;
        context = avcodec_alloc_context3(codec);
        return context && avcodec_parameters_to_context(context, stream->codecpar) >= 0 &&
               avcodec_open2(context, codec, nullptr) >= 0;
    }

    // The first sound track that can be decoded; a movie without one plays
    // silent.
    void open_sound()
    {
        // Audio streams are tried in index order, and the first whose decoder and resampler both
        // open is kept. Each failed try frees what it built, so audio_ and resampler_ are null for
        // the next one.
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            const AVStream* s = format_->streams[i];
            if (s->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
                continue;
            if (!open_codec(s, audio_)) {
                avcodec_free_context(&audio_);
                continue;
            }
            AVChannelLayout stereo;
            av_channel_layout_default(&stereo, 2);
            // Converts from the track's own layout, sample format and rate to interleaved signed
            // 16-bit stereo at audio_rate_.
            if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, audio_rate_, &audio_->ch_layout,
                                    audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
                swr_init(resampler_) < 0) {
                swr_free(&resampler_);
                avcodec_free_context(&audio_);
                continue;
            }
            audio_index_ = static_cast<int>(i);
            return;
        }
    }

    bool receive_picture(MovieFrame& frame)
    {
        AVFrame* picture = av_frame_alloc();
        bool got = false;
        if (picture && avcodec_receive_frame(video_, picture) >= 0 && picture->format == AV_PIX_FMT_PAL8 &&
            picture->width == static_cast<int>(info_.width) && picture->height == static_cast<int>(info_.height)) {
            // Rows are copied one at a time because linesize may exceed the width. The result is
            // packed at width bytes per row.
            frame.pixels.resize(size_t{info_.width} * info_.height);
            for (uint32_t y = 0; y < info_.height; ++y)
                std::memcpy(frame.pixels.data() + size_t{y} * info_.width,
                            picture->data[0] + static_cast<ptrdiff_t>(y) * picture->linesize[0], info_.width);
            // The palette as 0xAARRGGBB words; a frame brings one when it
            // differs from the last one given out.
            uint8_t palette[768];
            // For PAL8 pictures, data[1] holds 256 four-byte entries, each read as one 32-bit
            // word. For example, 0xFF102030 gives red 0x10, green 0x20 and blue 0x30.
            const uint8_t* words = picture->data[1];
            for (int i = 0; i < 256; ++i) {
                uint32_t argb;
                std::memcpy(&argb, words + 4 * i, 4);
                palette[3 * i] = static_cast<uint8_t>(argb >> 16);
                palette[3 * i + 1] = static_cast<uint8_t>(argb >> 8);
                palette[3 * i + 2] = static_cast<uint8_t>(argb);
            }
            // has_palette is set only on the first picture since open or rewind, or when the
            // colours differ from the last palette given out.
            if (!have_palette_ || std::memcmp(palette, palette_, sizeof palette) != 0) {
                std::memcpy(palette_, palette, sizeof palette);
                std::memcpy(frame.palette, palette, sizeof palette);
                frame.has_palette = true;
                have_palette_ = true;
            }
            got = true;
        }
        av_frame_free(&picture);
        return got;
    }

    void receive_sound(std::vector<int16_t>& out)
    {
        AVFrame* sound = av_frame_alloc();
        while (sound && avcodec_receive_frame(audio_, sound) >= 0) {
            // room bounds the output frames, counting samples the resampler still holds. out grows
            // by two int16 per stereo frame, then shrinks to what swr_convert wrote, or to its old
            // size on error.
            const int room = swr_get_out_samples(resampler_, sound->nb_samples);
            if (room > 0) {
                const size_t at = out.size();
                out.resize(at + 2 * static_cast<size_t>(room));
                uint8_t* target = reinterpret_cast<uint8_t*>(out.data() + at);
                const int n = swr_convert(resampler_, &target, room, const_cast<const uint8_t**>(sound->extended_data),
                                          sound->nb_samples);
                out.resize(at + 2 * static_cast<size_t>(n > 0 ? n : 0));
            }
            av_frame_unref(sound);
        }
        av_frame_free(&sound);
    }

    // Each step checks or nulls its pointer, so closing an already closed or half-opened decoder
    // frees nothing twice. Codec contexts go first, then the format context, then the I/O context
    // and the file.
    void close()
    {
        swr_free(&resampler_);
        avcodec_free_context(&audio_);
        avcodec_free_context(&video_);
        if (format_)
            avformat_close_input(&format_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        if (handle_ >= 0)
            files().close(handle_);
        handle_ = -1;
        video_index_ = -1;
        audio_index_ = -1;
    }

    std::string name_;
    int audio_rate_ = 0;
    MovieInfo info_;
    int handle_ = -1;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    SwrContext* resampler_ = nullptr;
    int video_index_ = -1;
    int audio_index_ = -1;
    bool have_palette_ = false;
    uint8_t palette_[768] = {};
};

} // namespace

std::unique_ptr<MovieDecoder> make_ffmpeg_movie_decoder() { return std::make_unique<FfmpegMovieDecoder>(); }

// Makes the FFmpeg decoder the factory that make_movie_decoder uses when the back end is not null.
void use_real_movies() { set_real_movie_decoder(make_ffmpeg_movie_decoder); }

} // namespace platform
