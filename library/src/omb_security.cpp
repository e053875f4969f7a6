// CURVE security of the network: the process's certificate, the folder of accepted public
// certificates, and the authenticator that checks peers at the next start.
#include "omb_private.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace {

// Follows symbolic links, so a link to a folder counts as a folder; a path that stat cannot reach
// gives false.
bool s_is_directory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Clearing the context: the network goes first, then the authenticator and our certificate.
void s_security_stop_hook(void)
{
    if (!core_context)
        return;
    // omb_stop runs before the model lock is taken below, and only while a network actor exists.
    if (core_context->network_actor)
        omb_stop();
    model_read_write_lock(__func__, __LINE__);
    // Both destroy calls set the context's pointer to null, so a later run of the hook finds
    // nothing left to free.
    zactor_destroy(&core_context->security_auth);
    zcert_destroy(&core_context->security_cert);
    model_read_write_unlock(__func__, __LINE__);
}

// The authenticator: verbose, then CURVE with the directory ("*" accepts any valid client).
// Model mutex held.
zactor_t *s_authenticator(void)
{
    omb_core_context *ctx = core_context;
    // No folder is stored after omb_disable_security, for example, and "*" then applies.
    const char *directory = ctx->security_public_certificates_directory
                                ? ctx->security_public_certificates_directory
                                : "*";
    core_add_context_stop_hook(s_security_stop_hook);
    // A running actor is kept: a repeated call only sends CURVE again, which replaces the folder
    // without a restart.
    if (!ctx->security_auth) {
        ctx->security_auth = zactor_new(zauth, nullptr);
        if (!ctx->security_auth)
            return nullptr;
        zstr_sendx(ctx->security_auth, "VERBOSE", nullptr);
        // zauth signals once after each command. Waiting here keeps signals and commands paired,
        // and means the setting is in force before the next step.
        zsock_wait(ctx->security_auth);
    }
    zstr_sendx(ctx->security_auth, "CURVE", directory, nullptr);
    zsock_wait(ctx->security_auth);
    return ctx->security_auth;
}

} // namespace

omb_result_t omb_enable_security(const char *private_certificate_file,
                                 const char *public_certificates_directory)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    // Set before anything can fail, so it stays true on the failure returns below.
    ctx->security_enabled = true;
    if (private_certificate_file) {
        std::string path = admin_expanded_path(private_certificate_file);
        // czmq reads "<path>_secret" first, then the path itself.
        zcert_t *cert = zcert_load(path.c_str());
        // A public certificate alone has an empty secret key: no use for our own identity.
        if (cert) {
            const byte *secret = zcert_secret_key(cert);
            // A CURVE secret key is 32 raw bytes. zcert_destroy also nulls `cert`, so the check
            // below handles a failed load and a public-only certificate alike.
            if (std::all_of(secret, secret + 32, [](byte b) { return b == 0; }))
                zcert_destroy(&cert);
        }
        if (!cert) {
            NET_LOG(OMB_LOG_ERROR, "could not load private certificate at '%s'", path.c_str());
            model_read_write_unlock(__func__, __LINE__);
            return OMB_FAILURE;
        }
        core_add_context_stop_hook(s_security_stop_hook);
        // The previous certificate is dropped only once a new one has loaded. From here the
        // context owns `cert`, so the later failure returns must not destroy it.
        zcert_destroy(&ctx->security_cert);
        ctx->security_cert = cert;
        if (!public_certificates_directory) {
            NET_LOG(OMB_LOG_ERROR, "public certificates directory cannot be NULL when a private "
                                   "certificate is provided");
            model_read_write_unlock(__func__, __LINE__);
            return OMB_FAILURE;
        }
        std::string directory = admin_expanded_path(public_certificates_directory);
        if (!s_is_directory(directory)) {
            NET_LOG(OMB_LOG_ERROR, "public certificates directory '%s' does not exist",
                    directory.c_str());
            model_read_write_unlock(__func__, __LINE__);
            return OMB_FAILURE;
        }
        s_free_string(&ctx->security_public_certificates_directory);
        ctx->security_public_certificates_directory =
            s_strndup(directory.c_str(), OMB_MAX_PATH_LENGTH);
    } else {
        // zcert_new generates a key pair in memory, so each call in this branch gives the process
        // a new identity. The folder argument is not read here.
        zcert_t *cert = zcert_new();
        omb_ASSERT_ALLOC(cert);
        zcert_destroy(&ctx->security_cert);
        ctx->security_cert = cert;
        s_free_string(&ctx->security_public_certificates_directory);
        ctx->security_public_certificates_directory = s_strdup("*");
    }
    s_authenticator();
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

void omb_disable_security(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_context->security_enabled = false;
    // Each pointer becomes null, so a second call does no harm and a later enable starts a fresh
    // authenticator.
    zcert_destroy(&core_context->security_cert);
    s_free_string(&core_context->security_public_certificates_directory);
    zactor_destroy(&core_context->security_auth);
    model_read_write_unlock(__func__, __LINE__);
}

// The context keeps ownership: callers must not destroy the actor, and the pointer dangles after
// omb_disable_security or the stop hook. One is created on demand whatever `security_enabled`
// says; null means zactor_new failed.
zactor_t *omb_zmq_authenticator(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    zactor_t *auth = core_context->security_auth ? core_context->security_auth : s_authenticator();
    model_read_write_unlock(__func__, __LINE__);
    return auth;
}
