#include "tests/support/fixtures.h"
#include "tests/support/open_resources.h"

namespace {

const std::wstring kComputing = L"Computing the decryption key...\n";
const std::wstring kFound = L"Done! Found the decryption key!\n";
const std::wstring kNoneFits = L"Could not determine any decryption key!\n";

class KeySearch : public EngineTest {
protected:
    // Runs a search in the folder. Returns what it logged after a key request that succeeded.
    std::wstring Search() {
        const int32_t status = Start(folder.path).status;
        const std::wstring log = TakeLog();
        EXPECT_EQ(status, log.find(kFound) != log.npos ? 1 : -1);

        const std::wstring request = L"Sending intermediate request.\nDone.\n";
        const std::wstring rest = log.substr(log.find(request) + request.size());
        return rest.substr(0, rest.find(L"\r\nDecrypt Files"));
    }
};

// With one candidate that fits a version 1 file, the first call is its test and the second the final import.
template <typename AnyHook>
AnyHook FailSecondCall() {
    return AnyHook([calls = 0](auto... arguments) mutable {
        return ++calls == 2 ? Fail(NTE_FAIL) : AnyHook::Dispatch(arguments...);
    });
}

std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

TEST_F(KeySearch, ReadsEveryShapeOfReply) {
    const std::string right = Quoted(RightKey());
    const std::string wrong = Quoted(WrongKey());
    const std::string nested = std::string(300'000, '[') + std::string(300'000, ']');
    const auto offer = [](const std::string& value) { return R"({"message":)" + value + '}'; };
    const std::pair<std::string, std::wstring> cases[] = {
        {offer(right), kComputing + kFound},
        {offer("[7,null," + wrong + ",[]," + right + R"(,"!"])"), kComputing + kFound},
        {offer(R"({"b":"!","a":)" + right + '}'), kComputing + kFound},  // the bad text would get a line
        {offer('[' + nested + ',' + right + ']'), kComputing + kFound},
        {offer('[' + wrong + ']'), kComputing + kNoneFits},
        {offer("null"), kComputing + kNoneFits},
        {offer("[[" + right + "]]"), kComputing + kNoneFits},
        {offer(right) + "and more", kComputing + kNoneFits},
        {R"(["message",)" + right + ']', kComputing + kNoneFits},
        {R"({"Message":)" + right + '}', L"Could not obtain keys from the server!\n"},
    };
    for (const int version : {1, 2}) {
        const std::string encrypted = MakeSample(100, {version, -8}).encrypted;
        folder.Add(L"a.enc", encrypted);
        for (const auto& [reply, lines] : cases) {
            Reload();
            service.SetAnswer(kKeysPath, {reply});
            EXPECT_EQ(Search(), lines) << "version " << version << ": " << reply.substr(0, 40);
        }
        EXPECT_TRUE(folder.HoldsExactly({{L"a.enc", encrypted}}));
    }
}

TEST_F(KeySearch, AnUnusableCandidateGetsALineAndTheNextIsTried) {
    folder.Add(L"a.enc", MakeSample(100, {1, -16}).encrypted);
    const std::pair<std::string, std::wstring> cases[] = {
        {"!!!!", L"Error decoding key: "},
        {std::string(40'000, 'A'), L"Error decoding key: "},
        {"AAAA", L"Error importing key: "},
        {RightKey().substr(0, 400), L"Error importing key: "},
        {"CAIAAAFoAAC4CwAA" + std::string(4000, 'z'), L"Error importing key: 8009000A"},  // an RC4 key of 3,000 bytes
    };
    for (const auto& [candidate, line] : cases) {
        service.OfferKeys({candidate, RightKey()});
        EXPECT_THAT(Search(), AllOf(StartsWith(kComputing + line), EndsWith(L"\n" + kFound)));
    }
}

// Whether writing outside the block crashes is a matter of luck, so this looks at the decryptions themselves.
TEST_F(KeySearch, AKeyOfAnotherLengthNeverMeetsABlock) {
    folder.Add(L"a.enc", MakeSample(100, {1, -16}).encrypted);
    const std::string shortModulus = WrongKey().replace(364, 4, "AAAA");  // zeros in its three highest bytes
    service.OfferKeys({WrongKey(3072), WrongKey(1024), shortModulus, RightKey()});
    int decryptions = 0;
    const CryptDecryptHook count([&](auto... arguments) {
        ++decryptions;
        return CryptDecrypt(arguments...);
    });

    EXPECT_EQ(Search(), kComputing + kFound);
    EXPECT_EQ(decryptions, 1);
}

TEST_F(KeySearch, ADamagedKeyBlockFitsNoCandidate) {
    service.OfferKeys({RightKey()});
    const std::string intact = MakeSample(0, {2, -16}).encrypted;
    const auto flipped = [&](size_t at) { return std::string(intact).replace(at, 1, 1, intact[at] ^ 1); };
    const std::pair<std::string, std::wstring> cases[] = {
        {intact.substr(1), kComputing + kNoneFits},
        {flipped(512), kComputing + kNoneFits},
        {flipped(512 + 256), kComputing + L"Error importing key: 80090005\n" + kNoneFits},  // a sixth of a key
    };
    for (const auto& [bytes, lines] : cases) {
        Reload();
        folder.Add(L"a.enc", bytes);
        EXPECT_EQ(Search(), lines);
    }
}

TEST_F(KeySearch, AFailedFinalImportEndsTheSearchAndKeepsTheEarlierKey) {
    const Sample sample = MakeSample(100, {1, -16});
    const std::wstring path = folder.Add(L"a.enc", sample.encrypted);
    service.OfferKeys({RightKey(), RightKey()});
    ASSERT_EQ(Search(), kComputing + kFound);

    const OpenResources open;
    {
        const auto hook = FailSecondCall<CryptImportKeyHook>();
        EXPECT_EQ(Search(), kComputing + L"Error importing final key: 80090020\n");
    }
    {
        const auto hook = FailSecondCall<CryptAcquireContextWHook>();
        EXPECT_EQ(Search(), kComputing + L"Error acquiring context for final key: 80090020\n");
    }
    std::string overlong = RightKey();  // 1,172 bytes, so it ends in one '='
    overlong.replace(overlong.size() - 1, 1, std::string(1001, 'A'));
    service.OfferKeys({overlong, RightKey()});
    EXPECT_THAT(Search(), AllOf(StartsWith(kComputing + L"Error decoding key: "), Not(HasSubstr(L"Could not"))));

    EXPECT_EQ(open.keys, 0);
    EXPECT_EQ(open.contexts, 0);
    EXPECT_EQ(ScanFile(path.c_str()), 1);
    EXPECT_TRUE(folder.HoldsExactly({{L"a", sample.clean}}));
}

TEST_F(KeySearch, ALaterRunWorksOnTheFirstFileAndReplacesTheKey) {
    const OpenResources open;
    const Folder second;
    const std::wstring first = folder.Add(L"sub\\a.enc", MakeSample(100, {2, -16}).encrypted);
    second.Add(L"never opened.enc", "");
    service.OfferKeys({WrongKey(), RightKey()});
    ASSERT_EQ(Search(), kComputing + kFound);

    EXPECT_EQ(Start(second.path).status, 1);
    EXPECT_THAT(TakeLog(),
                HasSubstr(L"Scanning for an encrypted file to determine the key...\nFound: " + first + L"\n"));
    EXPECT_EQ(open.keys, 1);

    EXPECT_EQ(ScanFile(first.c_str()), 1);
    EXPECT_EQ(Start(second.path).status, -1);
    EXPECT_THAT(TakeLog(), EndsWith(L"Done.\nCould not obtain access to the encrypted file!\n"));

    Reload();
    EXPECT_EQ(open.keys, 0);
    EXPECT_EQ(open.listings, 0);
}

TEST_F(KeySearch, WithoutAnEncryptedFileNoKeyIsAskedFor) {
    folder.Add(L"plain.enc", std::string(5000, 'x'));
    EXPECT_EQ(Start(folder.path).status, -1);
    EXPECT_THAT(TakeLog(), EndsWith(L"determine the key...\nCould not find any encrypted file!\n"));
    EXPECT_EQ(service.TakeRequests().size(), 1u);
}

TEST_F(KeySearch, LeavesTheUsersOwnKeyPairAlone) {
    // A container of this test's own stands for the user's default one, which tests running alongside share.
    const std::wstring container = L"test-" + std::to_wstring(GetCurrentProcessId());
    const CryptAcquireContextWHook redirect(
        [&](HCRYPTPROV* context, const wchar_t*, auto provider, DWORD type, DWORD flags) {
            return CryptAcquireContextW(context, flags & CRYPT_VERIFYCONTEXT ? nullptr : container.c_str(), provider,
                                        type, flags);
        });
    const auto withUserKey = [](DWORD flags, auto obtainKey) {
        HCRYPTPROV context = 0;
        HCRYPTKEY key = 0;
        std::vector<BYTE> publicKey(1024);
        DWORD length = publicKey.size();
        EXPECT_TRUE(CryptAcquireContextW(&context, nullptr, nullptr, PROV_RSA_FULL, flags) &&
                    obtainKey(context, &key) && CryptExportKey(key, 0, PUBLICKEYBLOB, 0, publicKey.data(), &length));
        CryptDestroyKey(key);
        CryptReleaseContext(context, 0);
        return publicKey;
    };
    const auto before = withUserKey(
        CRYPT_NEWKEYSET, [](auto context, auto key) { return CryptGenKey(context, AT_KEYEXCHANGE, 0, key); });

    for (const int version : {1, 2}) {
        StartWithKey({version, -16});
    }

    EXPECT_EQ(withUserKey(0, [](auto context, auto key) { return CryptGetUserKey(context, AT_KEYEXCHANGE, key); }),
              before);
    HCRYPTPROV unused;
    CryptAcquireContextW(&unused, nullptr, nullptr, PROV_RSA_FULL, CRYPT_DELETEKEYSET);
}

}  // namespace
